// The batch intake and the bulk price update against the real server: a found
// product entered on the supplier's account, a new product registered on the
// spot, an employee's unknown code, and a category raised with one product left
// out, saved as one batch.
import type { Page } from '@playwright/test';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { journalEntries, journalWrites } from './journal';
import { startPhone, type PhoneNetwork } from './phoneNetwork';
import { contextOptions, joinDevice, openPage, phoneOptions, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

let server: RunningServer;
let pc: Page;
let phone: PhoneNetwork | undefined;

const CATALOG = [
  ['galletitas', { name: 'Galletitas Sol', barcode: '7790001000019', category: 'Almacén', cost: 1000, price: 1490, stock: 4, minStock: 2 }],
  ['agua', { name: 'Agua Luna', barcode: '0012345678905', category: 'Bebidas', cost: 500, price: 800, stock: 10, minStock: 2 }],
  ['soda', { name: 'Soda Luna', barcode: '7795550000015', category: 'Bebidas', cost: 300, price: 450, stock: 10, minStock: 2 }],
  ['jugo', { name: 'Jugo Luna', barcode: '20012304', category: 'Bebidas', cost: 200, price: 310, stock: 10, minStock: 2, regularPrice: 400 }],
] as const;

test.beforeAll(async () => {
  server = await startServer();
  const ops = CATALOG.map(([id, data]) => ({ op: 'set', path: `products/${id}`, data }));
  expect(await sendOp(server, { op: 'batch', ops })).toBe(200);
});

test.afterAll(async () => {
  await phone?.close();
  await stopServer(server);
});

const row = (name: string) => pc.getByRole('row').filter({ hasText: name });

async function typeCode(layer: ReturnType<Page['getByRole']>, code: string) {
  await layer.getByLabel('O escribí el código (también sirve un lector Bluetooth)').fill(code);
  await layer.getByLabel('O escribí el código (también sirve un lector Bluetooth)').press('Enter');
}

test('an owner loads a batch on the supplier’s account and registers a new product', async ({ browser }) => {
  test.setTimeout(60_000); // a long walk through three products
  pc = await openPage(browser, `${server.baseURL}/`, { ...contextOptions, viewport: { width: 1280, height: 900 } });
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await startShift(pc);
  await pc.getByRole('button', { name: 'Inventario' }).click();
  await pc.getByRole('button', { name: 'Cargar con cámara' }).click();
  const layer = pc.getByRole('dialog', { name: 'Cargar con cámara' });
  await expect(layer.getByTestId('batch-count')).toHaveText('Escaneá un producto para empezar');
  await expect(layer.getByRole('button', { name: 'Cerrar' })).toBeVisible();
  await layer.getByLabel('Proveedor de esta tanda (opcional)').fill('Distribuidora Norte');
  await expect(layer.getByLabel('¿Cómo se pagó esta tanda?')).toHaveValue('efectivo');
  await layer.getByLabel('¿Cómo se pagó esta tanda?').selectOption('cuenta_proveedor');

  await typeCode(layer, '7790001000011');
  await expect(layer.getByRole('alert')).toHaveText('Ese código no parece válido. Revisá los números.');

  // Found: quantity 0 is refused, then 0 + 6 units at the current cost.
  await typeCode(layer, '7790001000019');
  await expect(layer.getByText('Producto encontrado')).toBeVisible();
  await expect(layer.getByTestId('stock-change')).toHaveText(/Stock actual\s*4\s*5/);
  await layer.getByLabel('Cantidad').fill('0');
  await layer.getByRole('button', { name: 'Sumar al stock' }).click();
  await expect(layer.getByRole('alert')).toHaveText('Poné una cantidad mayor a 0');
  await layer.getByRole('button', { name: '+6' }).click();
  await layer.getByRole('button', { name: 'Sumar 6 al stock' }).click();
  await expect(layer.getByTestId('batch-count')).toHaveText('1 cargado en esta sesión');
  await expect(layer.getByRole('button', { name: 'Terminar' })).toBeVisible();
  // The supplier and the payment stay for the next product of the batch.
  await expect(layer.getByLabel('¿Cómo se pagó esta tanda?')).toHaveValue('cuenta_proveedor');

  // The 12-digit form finds the product stored with a leading 0; cancel records nothing.
  await typeCode(layer, '012345678905');
  await expect(layer.getByText('Agua Luna')).toBeVisible();
  await layer.getByRole('button', { name: 'Cancelar' }).click();

  // An unknown valid code: the new-product form with its checks.
  await typeCode(layer, '7791234567898');
  await expect(layer.getByText('Este código no está cargado. Completá los datos y queda dado de alta.')).toBeVisible();
  await expect(layer.getByLabel('Nombre')).toBeFocused();
  await layer.getByRole('button', { name: 'Guardar producto' }).click();
  await expect(layer.getByRole('alert')).toHaveText('Escribí el nombre del producto');
  await layer.getByLabel('Nombre').fill('Yerba Norte 1kg');
  await layer.getByLabel('Categoría').fill('Almacén');
  await layer.getByRole('button', { name: '+12' }).click();
  await layer.getByLabel('Costo ($)').fill('100');
  await layer.getByRole('button', { name: '+50%' }).click();
  await expect(layer.getByLabel('Precio de venta ($)')).toHaveValue('150');
  await expect(layer.getByText('Ganancia por unidad: $ 50 (50% sobre el costo)')).toBeVisible();
  await layer.getByRole('button', { name: 'Guardar producto' }).click();
  await expect(layer.getByTestId('batch-count')).toHaveText('2 cargados en esta sesión');
  const list = layer.getByTestId('batch-list').getByRole('listitem');
  await expect(list.nth(0)).toContainText('Yerba Norte 1kg');
  await expect(list.nth(0)).toContainText('nuevo');
  await expect(list.nth(0)).toContainText('+12');
  await expect(list.nth(1)).toContainText('Galletitas Sol');
  await expect(list.nth(1)).toContainText('+6');

  await layer.getByRole('button', { name: 'Terminar' }).click();
  await expect(layer).toHaveCount(0);
  await expect(row('Galletitas Sol').getByTestId('stock')).toHaveText('10');
  await expect(row('Yerba Norte 1kg').getByTestId('stock')).toHaveText('12');

  const purchases = async () => (await journalWrites(server.dataDir, 'purchases')).map((w) => w.data);
  await expect.poll(purchases).toEqual([
    expect.objectContaining({
      productName: 'Galletitas Sol',
      qty: 6,
      amount: 6000,
      method: 'cuenta_proveedor',
      paid: false,
      supplier: 'Distribuidora Norte',
    }),
  ]);
  const movements = (await journalWrites(server.dataDir, 'movements')).map((w) => w.data);
  expect(movements).toEqual([
    expect.objectContaining({ productName: 'Galletitas Sol', type: 'entrada', qty: 6, supplier: 'Distribuidora Norte' }),
    expect.objectContaining({ productName: 'Yerba Norte 1kg', type: 'entrada', qty: 12, reason: 'Stock inicial' }),
  ]);
});

test('an employee scanning an unknown code is sent to the manager', async () => {
  test.setTimeout(60_000); // a phone joining first
  phone = await startPhone();
  const ana = await openPage(phone.browser, `http://${phone.hostIp}:${server.port}/`, phoneOptions);
  await joinDevice(ana, server.baseURL, 'Ana');
  await startShift(ana);
  await ana.getByRole('button', { name: 'Inventario' }).click();
  await ana.getByRole('button', { name: 'Cargar con cámara' }).click();
  const layer = ana.getByRole('dialog', { name: 'Cargar con cámara' });
  // A plain-http address on the network: no live camera, the photo path instead.
  await expect(layer.getByText('Sacá una foto del código de barras')).toBeVisible();
  await expect(layer.getByRole('button', { name: 'Sacar foto del código' })).toBeVisible();
  await typeCode(layer, '7795550000022');
  await expect(layer.getByText('Producto no cargado')).toBeVisible();
  await expect(layer.getByText('Pedile al encargado que lo dé de alta', { exact: false })).toBeVisible();
  await layer.getByRole('button', { name: 'Escanear otro' }).click();
  await expect(layer.getByTestId('batch-count')).toHaveText('Escaneá un producto para empezar');
  // An employee gets no pack panel and no cost field.
  await typeCode(layer, '7790001000019');
  await expect(layer.getByText('Producto encontrado')).toBeVisible();
  await expect(layer.getByLabel('Compré un bulto / pack cerrado')).toHaveCount(0);
  await expect(layer.getByText(/Nuevo costo unitario/)).toHaveCount(0);
  await layer.getByRole('button', { name: 'Cancelar' }).click();
  await layer.getByRole('button', { name: 'Cerrar' }).click();
  await expect(layer).toHaveCount(0);
});

test('a category raised 10% with one product left out lands as one change', async () => {
  await pc.getByRole('button', { name: 'Actualizar precios' }).click();
  const dialog = pc.getByRole('dialog', { name: 'Actualizar precios (aumento del proveedor / inflación)' });
  await expect(dialog.getByText('Elegí los productos y el porcentaje para ver cómo quedan los precios antes de aplicar.')).toBeVisible();
  await expect(dialog.getByRole('button', { name: 'Aplicar a 0 producto(s)' })).toBeDisabled();
  await dialog.getByLabel('Aumento (%)').fill('-100');
  await expect(dialog.getByRole('alert')).toHaveText('Una baja tiene que ser menor al 100%');
  await dialog.getByRole('button', { name: '+10%' }).click();
  await dialog.getByLabel('Categoría', { exact: true }).selectOption('Bebidas');
  const rows = dialog.getByTestId('price-row');
  await expect(rows).toHaveCount(3);
  await expect(rows.filter({ hasText: 'Agua Luna' })).toContainText('Precio de venta $ 800 → $ 880');
  // 310 × 1,1 = 341, to $10: 340.
  await expect(rows.filter({ hasText: 'Jugo Luna' })).toContainText('Costo $ 200 → $ 220');
  await expect(rows.filter({ hasText: 'Jugo Luna' })).toContainText('$ 310 → $ 340');
  await dialog.getByLabel('Incluir Soda Luna').uncheck();
  await dialog.getByRole('button', { name: 'Aplicar a 2 producto(s)' }).click();
  await expect(dialog).toHaveCount(0);
  await expect(row('Agua Luna')).toContainText('$ 880');
  await expect(row('Soda Luna')).toContainText('$ 450');

  const batches = (await journalEntries(server.dataDir)).filter((l) => l.op === 'batch' && l.ops?.some((o) => o.path.startsWith('audit/') && o.data?.action === 'precios_masivos'));
  expect(batches).toHaveLength(1);
  const ops = batches[0]!.ops!;
  expect(ops.filter((o) => o.path.startsWith('products/'))).toEqual([
    { op: 'update', path: 'products/agua', data: { cost: 550, price: 880 } },
    { op: 'update', path: 'products/jugo', data: { cost: 220, price: 340, regularPrice: 440 } },
  ]);
  expect(ops.find((o) => o.path.startsWith('audit/'))?.data?.detail).toBe('+10% (ambos) en Bebidas · 2 producto(s)');
});
