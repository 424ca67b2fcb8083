// Labels of the shop's scale at the counter against the real server: an EAN-13
// starting with 2 sells the product of its short code for the amount printed on
// it, or for the weight at the catalog's price once the setting says so.
import type { Page } from '@playwright/test';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { journalDoc, journalWrites } from './journal';
import { contextOptions, openPage, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial', timeout: 60_000 });

let server: RunningServer;
let pc: Page;

test.beforeAll(async () => {
  server = await startServer();
  const cheese = { name: 'Queso de máquina', barcode: '01234', internalCode: '01234', category: 'Fiambrería', price: 12000, cost: 8000, stock: 5, minStock: 1 };
  expect(await sendOp(server, { op: 'set', path: 'products/queso', data: cheese })).toBe(200);
});

test.afterAll(async () => {
  await stopServer(server);
});

const scanBox = () => pc.getByRole('textbox', { name: 'Escanear producto' });
const charge = () => pc.getByRole('button', { name: /^Cobrar/ });

async function scan(text: string): Promise<void> {
  await scanBox().fill(text);
  await scanBox().press('Enter');
}

test('an amount label charges what it says; a weight label sells the grams at the price per kilo', async ({ browser }) => {
  pc = await openPage(browser, `${server.baseURL}/`, { ...contextOptions, viewport: { width: 1280, height: 900 } });
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await startShift(pc);

  await pc.getByRole('button', { name: 'Equipo' }).click();
  const setting = pc.getByLabel('Las etiquetas de la balanza (códigos que empiezan con 2) traen');
  await expect(setting).toHaveValue('precio');

  await pc.getByRole('button', { name: 'Caja', exact: true }).click();
  await scan('2001234015004'); // $ 1.500 of cheese
  const line = pc.getByRole('region', { name: 'Venta' }).getByRole('listitem', { name: 'Queso de máquina' });
  await expect(line).toBeVisible();
  await expect(charge()).toHaveText('Cobrar $ 1.500');
  await scan('2009999015000');
  await expect(pc.getByText('Etiqueta de balanza: ningún producto tiene el código 9999')).toBeVisible();

  await pc.getByRole('button', { name: 'Equipo' }).click();
  await setting.selectOption('peso');
  await pc.getByRole('button', { name: 'Caja', exact: true }).click();
  await scan('2001234002509'); // 250 g at $ 12.000 the kilo
  await expect(charge()).toHaveText('Cobrar $ 4.500');
  await charge().click();
  await expect(pc.getByRole('region', { name: 'Venta registrada' })).toContainText('Venta registrada · $ 4.500');

  await expect.poll(async () => (await journalWrites(server.dataDir, 'sales')).map((w) => w.data.total)).toEqual([4500]);
  const [sale] = await journalWrites(server.dataDir, 'sales');
  // Both labels came to the same price per kilo, so they share one line of 375 g.
  expect((sale!.data.items as { qty: number; price: number }[]).map((i) => [i.qty, i.price])).toEqual([[0.375, 12000]]);
  await expect
    .poll(async () => journalDoc(server.dataDir, 'products/queso'))
    .toMatchObject({ stock: 4.625 });
});
