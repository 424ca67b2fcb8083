// The products screen against the real server: the product editor with the
// margin calculator, the pack panel and the internal code generator, search,
// an intake paid in cash and a write-off, the movements they leave, and what
// an employee's phone is offered.
import type { Page } from '@playwright/test';
import { expect, startServer, stopServer, test, type RunningServer } from './fixtures';
import { journalWrites as journalWritesOf } from './journal';
import { startPhone, type PhoneNetwork } from './phoneNetwork';
import { contextOptions, joinDevice, openPage, phoneOptions, postOp, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

let server: RunningServer;
let pc: Page;
let phone: PhoneNetwork | undefined;

test.beforeAll(async () => {
  server = await startServer();
});

test.afterAll(async () => {
  await phone?.close();
  await stopServer(server);
});

const journalWrites = (collection: string) => journalWritesOf(server.dataDir, collection);
const journalPurchases = async () => (await journalWrites('purchases')).map((w) => w.data);

const row = (name: string) => pc.getByRole('row').filter({ hasText: name });

test('the owner creates products with the editor', async ({ browser }) => {
  pc = await openPage(browser, `${server.baseURL}/`, { ...contextOptions, viewport: { width: 1280, height: 900 } });
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await startShift(pc);
  await pc.getByRole('button', { name: 'Inventario' }).click();
  await expect(pc.getByRole('heading', { name: 'Inventario', level: 1 })).toBeVisible();
  await expect(pc.getByText('Todavía no cargaste productos. Creá el primero o probá con ejemplos.')).toBeVisible();

  await pc.getByRole('button', { name: 'Nuevo producto' }).click();
  const editor = pc.getByRole('dialog', { name: 'Nuevo producto' });
  await expect(editor.getByLabel('Código de barras')).toBeFocused();
  await editor.getByRole('button', { name: 'Guardar' }).click();
  await expect(editor.getByRole('alert')).toHaveText('Ingresá el nombre');
  await editor.getByLabel('Código de barras').fill('7790001000011');
  await editor.getByLabel('Nombre').fill('Galletitas Sol');
  await editor.getByLabel('Categoría').fill('Almacén');
  await editor.getByLabel('Costo de compra ($)').fill('800');
  await editor.getByRole('button', { name: '+40%' }).click();
  await expect(editor.getByLabel('Precio de venta al público ($)')).toHaveValue('1120');
  await expect(editor.getByText('Margen s/ costo').locator('..')).toContainText('40%');

  // A pack of 12 for 12000 with a 50% margin sets cost 1000 and price 1500.
  await editor.getByLabel('Compré un bulto / pack cerrado').check();
  const pack = editor.locator('[data-pack-panel]');
  await pack.getByLabel('Costo total del bulto cerrado ($)').fill('12000');
  await pack.getByLabel('Unidades que trae').fill('12');
  await expect(pack.getByText('Entran 12 unidades al stock')).toBeVisible();
  await pack.getByRole('button', { name: '+50%' }).click();
  await expect(pack).toContainText('Precio de venta sugerido: $ 1.500');
  await expect(editor.getByLabel('Costo de compra ($)')).toHaveValue('1000');
  await expect(editor.getByLabel('Precio de venta al público ($)')).toHaveValue('1500');
  await editor.getByRole('button', { name: 'Guardar' }).click();
  await expect(editor).toHaveCount(0);
  await expect(pc.getByText('1 producto', { exact: true })).toBeVisible();
  await expect(row('Galletitas Sol')).toContainText('$ 1.500');

  // No barcode: the generator fills both codes.
  await pc.getByRole('button', { name: 'Nuevo producto' }).click();
  await editor.getByRole('button', { name: 'Generar código interno' }).click();
  await expect(editor.getByLabel('Código de barras')).toHaveValue('K0001');
  await expect(editor.getByLabel('Código interno (opcional)')).toHaveValue('K0001');
  await editor.getByLabel('Nombre').fill('Pan casero');
  await editor.getByLabel('Precio de venta al público ($)').fill('500');
  await editor.getByRole('button', { name: 'Guardar' }).click();
  await expect(pc.getByText('2 productos')).toBeVisible();
});

test('a barcode already in use is refused and the editor stays open', async () => {
  await pc.getByRole('button', { name: 'Nuevo producto' }).click();
  const editor = pc.getByRole('dialog', { name: 'Nuevo producto' });
  await editor.getByLabel('Código de barras').fill('7790001000011');
  await editor.getByLabel('Nombre').fill('Otra cosa');
  await editor.getByLabel('Precio de venta al público ($)').fill('100');
  await editor.getByRole('button', { name: 'Guardar' }).click();
  await expect(editor.getByRole('alert')).toHaveText('Ya existe un producto con ese código de barras');
  await editor.getByRole('button', { name: 'Cancelar' }).click();
  await expect(pc.getByText('2 productos')).toBeVisible();
});

test('search finds by internal code and name', async () => {
  const search = pc.getByPlaceholder('Buscar por nombre, código o categoría…');
  const cases: [string, string, string][] = [
    ['k00', 'Pan casero', 'Galletitas Sol'],
    ['galle', 'Galletitas Sol', 'Pan casero'],
  ];
  for (const [text, shown, hidden] of cases) {
    await search.fill(text);
    await expect(row(shown)).toHaveCount(1);
    await expect(row(hidden)).toHaveCount(0);
  }
  await search.fill('nada de esto');
  await expect(pc.getByText('No hay productos con ese filtro')).toBeVisible();
  await search.fill('galle');
});

test('an intake paid in cash and a write-off change the stock and the movements', async () => {
  await pc.getByRole('button', { name: 'Ingreso de mercadería de Galletitas Sol' }).click();
  const intake = pc.getByRole('dialog', { name: 'Ingreso de mercadería' });
  await expect(intake.getByLabel('Producto')).toHaveValue(/.+/);
  await expect(intake.getByLabel('Cantidad')).toBeFocused();
  await intake.getByLabel('Cantidad').fill('10');
  await expect(intake.getByTestId('purchase-amount')).toHaveText('$ 10.000');
  await expect(intake.getByLabel('¿Cómo pagaste esta compra?')).toHaveValue('efectivo');
  await expect(intake.getByText('Se descuenta del efectivo de la caja del día.', { exact: false })).toBeVisible();
  await intake.getByLabel('Proveedor').fill('Distribuidora Norte');
  await intake.getByRole('button', { name: 'Registrar ingreso' }).click();
  await expect(intake).toHaveCount(0);
  await expect(row('Galletitas Sol').getByTestId('stock')).toHaveText('10');
  await expect
    .poll(journalPurchases)
    .toContainEqual(expect.objectContaining({ amount: 10000, method: 'efectivo', qty: 10, supplier: 'Distribuidora Norte' }));

  await pc.getByRole('button', { name: 'Baja por rotura o merma de Galletitas Sol' }).click();
  const writeOff = pc.getByRole('dialog', { name: 'Baja por rotura / merma' });
  await writeOff.getByLabel('Cantidad').fill('11');
  await writeOff.getByRole('button', { name: 'Registrar baja' }).click();
  await expect(writeOff.getByRole('alert')).toHaveText('Solo hay 10 en stock');
  await writeOff.getByLabel('Cantidad').fill('3');
  await writeOff.getByLabel('Motivo').selectOption('Vencido');
  await writeOff.getByRole('button', { name: 'Registrar baja' }).click();
  await expect(writeOff).toHaveCount(0);
  await expect(row('Galletitas Sol').getByTestId('stock')).toHaveText('7');

  await pc.getByRole('tab', { name: 'Movimientos' }).click();
  const rows = pc.getByTestId('movement-row');
  await expect(rows.nth(0)).toContainText('Baja');
  await expect(rows.nth(0)).toContainText('−3');
  await expect(rows.nth(0)).toContainText('Vencido');
  await expect(rows.nth(1)).toContainText('Entrada');
  await expect(rows.nth(1)).toContainText('+10');
  await expect(rows.nth(1)).toContainText('Distribuidora Norte');
  await expect(rows.nth(1)).toContainText('Marta');

  // Correcting the intake to 12 leaves 9 in stock.
  await rows.nth(1).getByRole('button', { name: 'Corregir cantidad de este movimiento' }).click();
  const fix = pc.getByRole('dialog', { name: 'Corregir cantidad' });
  await fix.getByLabel('Cantidad correcta').fill('12');
  await fix.getByRole('button', { name: 'Guardar' }).click();
  await expect(rows.nth(1)).toContainText('+12');
  await pc.getByRole('tab', { name: 'Productos' }).click();
  await expect(row('Galletitas Sol').getByTestId('stock')).toHaveText('9');
});

test('in-place corrections save only what the column allows', async () => {
  const galletitas = row('Galletitas Sol');
  await galletitas.getByRole('button', { name: /^Precio de Galletitas Sol/ }).click();
  await galletitas.getByLabel('Precio de Galletitas Sol').fill('');
  await galletitas.getByLabel('Precio de Galletitas Sol').blur();
  await expect(galletitas.getByRole('button', { name: /^Precio de Galletitas Sol/ })).toHaveText('$ 1.500');

  await galletitas.getByRole('button', { name: /^Categoría de Galletitas Sol/ }).click();
  await galletitas.getByLabel('Categoría de Galletitas Sol').fill('Otra');
  await galletitas.getByLabel('Categoría de Galletitas Sol').press('Escape');
  await expect(galletitas.getByRole('button', { name: /^Categoría de Galletitas Sol/ })).toHaveText('Almacén');

  await galletitas.getByRole('button', { name: /^Costo de Galletitas Sol/ }).click();
  await galletitas.getByLabel('Costo de Galletitas Sol').fill('');
  await galletitas.getByLabel('Costo de Galletitas Sol').press('Enter');
  await expect(galletitas.getByRole('button', { name: /^Costo de Galletitas Sol/ })).toHaveText('$ 0');
});

test('the editor edits a product, the delete asks first, and the stock filters follow', async () => {
  await pc.getByPlaceholder('Buscar por nombre, código o categoría…').fill('');
  await pc.getByRole('button', { name: 'Editar Pan casero' }).click();
  const editor = pc.getByRole('dialog', { name: 'Editar producto' });
  await expect(editor.getByLabel('Stock actual')).toBeDisabled();
  await expect(editor.getByText('Para cambiarlo usá Ingreso / Baja (queda auditado)')).toBeVisible();
  await editor.getByLabel('Marca / proveedor').fill('Panadería Sol');
  // A sale on another device while the editor is open: saving must not undo its stock.
  const pan = (await journalWrites('products')).find((w) => w.data.name === 'Pan casero');
  expect(await postOp(pc, { op: 'update', path: pan!.path, data: { stock: 41 } })).toBe(200);
  await expect(row('Pan casero').getByRole('cell').nth(2)).toContainText('41');
  await editor.getByRole('button', { name: 'Guardar' }).click();
  await expect(row('Pan casero')).toContainText('K0001 · Panadería Sol');
  await expect(row('Pan casero').getByRole('cell').nth(2)).toContainText('41');

  await pc.getByRole('button', { name: 'Eliminar Pan casero' }).click();
  const confirm = pc.getByRole('dialog', { name: 'Eliminar producto' });
  await expect(confirm).toContainText('¿Eliminar "Pan casero"? Esta acción no se puede deshacer.');
  await confirm.getByRole('button', { name: 'Eliminar' }).click();
  await expect(pc.getByText('1 producto', { exact: true })).toBeVisible();
  await expect(row('Pan casero')).toHaveCount(0);

  // Ten days to expiry: an amber chip, listed under "Por vencer", not under "Stock bajo".
  const inTenDays = await pc.evaluate(() => {
    const d = new Date();
    d.setDate(d.getDate() + 10);
    const pad = (n: number) => String(n).padStart(2, '0');
    return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
  });
  await pc.getByRole('button', { name: 'Editar Galletitas Sol' }).click();
  await pc.getByRole('dialog', { name: 'Editar producto' }).getByLabel('Fecha de vencimiento').fill(inTenDays);
  await pc.getByRole('dialog', { name: 'Editar producto' }).getByRole('button', { name: 'Guardar' }).click();
  await expect(row('Galletitas Sol').locator('[data-level="yellow"]')).toHaveText('En 10 d');
  await pc.getByRole('button', { name: 'Stock bajo' }).click();
  await expect(pc.getByText('No hay productos con ese filtro')).toBeVisible();
  await pc.getByRole('button', { name: 'Por vencer' }).click();
  await expect(row('Galletitas Sol')).toHaveCount(1);
  await pc.getByRole('button', { name: 'Todos' }).click();
});

test('an employee on a phone enters goods but edits nothing else', async () => {
  phone = await startPhone();
  const ana = await openPage(phone.browser, `http://${phone.hostIp}:${server.port}/`, phoneOptions);
  await joinDevice(ana, server.baseURL, 'Ana');
  await startShift(ana);
  await ana.getByRole('button', { name: 'Inventario' }).click();
  const header = ana.locator('[data-tour="inv-actions"]');
  expect((await header.getByRole('button').allInnerTexts()).map((t) => t.trim())).toEqual(['Cargar con cámara', 'Ingreso', 'Baja']);
  await expect(ana.getByText('Galletitas Sol')).toBeVisible();
  await expect(ana.getByRole('button', { name: 'Ingreso de mercadería de Galletitas Sol' })).toBeVisible();
  await expect(ana.getByRole('button', { name: 'Editar Galletitas Sol' })).toHaveCount(0);
  await expect(ana.getByRole('button', { name: 'Eliminar Galletitas Sol' })).toHaveCount(0);
  await expect(ana.getByTitle('Tocá para editar')).toHaveCount(0);

  await ana.getByRole('button', { name: 'Ingreso de mercadería de Galletitas Sol' }).click();
  const intake = ana.getByRole('dialog', { name: 'Ingreso de mercadería' });
  await expect(intake.getByText('¿Compraste en promoción?')).toBeVisible();
  await expect(intake.getByLabel('Compré un bulto / pack cerrado')).toHaveCount(0);
  await expect(intake.getByLabel('Nuevo costo unitario (opcional)')).toHaveCount(0);
  await intake.getByRole('button', { name: 'Cancelar' }).click();

  await ana.getByRole('tab', { name: 'Movimientos' }).click();
  await expect(ana.getByTestId('movement-row').first()).toBeVisible();
  await expect(ana.getByRole('button', { name: 'Eliminar esta carga' })).toHaveCount(0);
  await expect(ana.getByRole('button', { name: 'Corregir cantidad de este movimiento' })).toHaveCount(0);
});
