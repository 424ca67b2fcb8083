// Bad input on the products screen (PC, 1366×768) against the real server: each
// field says what is wrong right next to it, in view and focused, and nothing
// reaches the store; a barcode typed in groups is stored as one number; a
// price below the cost asks once; a page-long name already stored keeps its
// row small.
import type { Locator, Page } from '@playwright/test';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { journalOps, journalWrites } from './journal';
import { contextOptions, openPage, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

let server: RunningServer;
let pc: Page;

const editor = () => pc.getByRole('dialog', { name: /producto$/ });
const save = () => editor().getByRole('button', { name: /^Guardar/ });
const row = (name: string) => pc.getByRole('row').filter({ hasText: name });

/** The message under a field: in view, right below its input, and the input has the focus. */
async function saysNextTo(field: Locator, message: string): Promise<void> {
  const alert = editor().getByRole('alert');
  await expect(alert).toHaveText(message);
  await expect(field).toBeFocused();
  const [input, note] = [await field.boundingBox(), await alert.boundingBox()];
  expect(note!.y).toBeGreaterThanOrEqual(input!.y + input!.height - 1);
  expect(note!.y - (input!.y + input!.height)).toBeLessThan(40);
  expect(note!.y + note!.height).toBeLessThanOrEqual(768);
}

test.beforeAll(async () => {
  server = await startServer();
  const post = (body: unknown) => sendOp(server, body);
  await post({ op: 'set', path: 'products/largo', data: { name: 'L'.repeat(10_000), barcode: '7790001000019', price: 100, cost: 50, stock: 3 } });
  await post({ op: 'set', path: 'products/yerba', data: { name: 'Yerba Mate', barcode: '7790001000026', price: 2500, cost: 1500, stock: 10 } });
});

test.afterAll(async () => {
  await stopServer(server);
});

test('a name of a page stored earlier keeps its row small and the rows below reachable', async ({ browser }) => {
  pc = await openPage(browser, `${server.baseURL}/#inventario`, { ...contextOptions, viewport: { width: 1366, height: 768 } });
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await startShift(pc);
  await expect(pc.getByRole('heading', { name: 'Inventario', level: 1 })).toBeVisible();
  const long = row('LLLL');
  expect((await long.boundingBox())!.height).toBeLessThan(120);
  await row('Yerba Mate').getByRole('button', { name: 'Editar Yerba Mate' }).click();
  await expect(editor()).toBeVisible();
  await editor().getByRole('button', { name: 'Cancelar' }).click();
});

test('the editor says what is wrong next to the field, and saves nothing', async () => {
  const before = (await journalOps(server.dataDir)).length;
  await pc.getByRole('button', { name: 'Nuevo producto' }).click();
  const name = editor().getByLabel('Nombre');
  const barcode = editor().getByLabel('Código de barras');

  await save().click();
  await saysNextTo(name, 'Ingresá el nombre');

  await name.fill('N'.repeat(10_000)); // a paste of a page: the field keeps what can be checked
  await save().click();
  await saysNextTo(name, 'El nombre es muy largo: hasta 80 caracteres');
  await name.fill('Galletitas de agua');

  await barcode.fill('77900A1000033');
  await save().click();
  await saysNextTo(barcode, 'El código de barras lleva solo números (sin letras ni signos)');
  await barcode.fill('779 0001 000033');

  const cases: [string, string, string][] = [
    ['Stock actual', '-5', 'El stock no puede ser negativo'],
    ['Costo de compra ($)', '-10', 'El costo no puede ser negativo'],
    ['Precio de venta al público ($)', '-100', 'El precio no puede ser negativo'],
    ['Precio de venta al público ($)', '99999999999', 'El precio no puede pasar de $ 99.999.999'],
  ];
  for (const [label, typed, message] of cases) {
    const field = editor().getByLabel(label);
    await field.fill(typed);
    await save().click();
    await saysNextTo(field, message);
    await field.fill(label === 'Stock actual' ? '12' : label === 'Costo de compra ($)' ? '900' : '');
  }
  await pc.waitForTimeout(300);
  expect((await journalOps(server.dataDir)).length).toBe(before);

  // A price below the cost asks once; the second "Guardar" saves, with the barcode as one number.
  const price = editor().getByLabel('Precio de venta al público ($)');
  await price.fill('800');
  await save().click();
  await saysNextTo(price, '¿Seguro? El precio queda por debajo del costo');
  await expect(save()).toHaveText('Guardar igual');
  await save().click();
  await expect(editor()).toHaveCount(0);
  await expect
    .poll(async () => (await journalWrites(server.dataDir, 'products')).find((w) => w.data.name === 'Galletitas de agua')?.data)
    .toMatchObject({ barcode: '7790001000033', price: 800, cost: 900, stock: 12 });
});

test('an in-place price below zero says so and keeps the old price', async () => {
  const yerba = row('Yerba Mate');
  await yerba.getByRole('button', { name: /^Precio de Yerba Mate/ }).click();
  await yerba.getByLabel('Precio de Yerba Mate').fill('-5');
  await yerba.getByLabel('Precio de Yerba Mate').press('Enter');
  await expect(yerba.getByRole('alert')).toHaveText('El precio no puede ser negativo');
  await yerba.getByLabel('Precio de Yerba Mate').press('Escape');
  await expect(yerba.getByRole('button', { name: /^Precio de Yerba Mate/ })).toHaveText('$ 2.500');

  // Below the cost of 1500: asked once, then saved.
  await yerba.getByRole('button', { name: /^Precio de Yerba Mate/ }).click();
  await yerba.getByLabel('Precio de Yerba Mate').fill('1400');
  await yerba.getByLabel('Precio de Yerba Mate').press('Enter');
  await expect(yerba.getByRole('alert')).toHaveText('¿Seguro? El precio queda por debajo del costo · Enter para guardar igual');
  await yerba.getByLabel('Precio de Yerba Mate').press('Enter');
  await expect(yerba.getByRole('button', { name: /^Precio de Yerba Mate/ })).toHaveText('$ 1.400');
});

test('the stock dialog says what is wrong next to the field', async () => {
  const before = (await journalOps(server.dataDir)).length;
  await pc.getByRole('button', { name: 'Ingreso de mercadería de Yerba Mate' }).click();
  const intake = pc.getByRole('dialog', { name: 'Ingreso de mercadería' });
  await intake.getByLabel('Cantidad').fill('1000000');
  await intake.getByRole('button', { name: 'Registrar ingreso' }).click();
  await expect(intake.getByRole('alert')).toHaveText('La cantidad no puede pasar de 999.999');
  await expect(intake.getByLabel('Cantidad')).toBeFocused();
  await intake.getByRole('button', { name: 'Cancelar' }).click();

  await pc.getByRole('button', { name: 'Baja por rotura o merma de Yerba Mate' }).click();
  const writeOff = pc.getByRole('dialog', { name: 'Baja por rotura / merma' });
  await writeOff.getByLabel('Cantidad').fill('1');
  await writeOff.getByLabel('Nota (opcional)').fill('n'.repeat(300));
  await writeOff.getByRole('button', { name: 'Registrar baja' }).click();
  await expect(writeOff.getByRole('alert')).toHaveText('La nota es muy larga: hasta 200 caracteres');
  await expect(writeOff.getByLabel('Nota (opcional)')).toBeFocused();
  await writeOff.getByRole('button', { name: 'Cancelar' }).click();
  await pc.waitForTimeout(300);
  expect((await journalOps(server.dataDir)).length).toBe(before);
});
