// A new shop's first week on a 1366×768 PC against the real server: the tour
// of an empty shop, double clicks on the buttons that record money, what the
// side bar keeps in sight and what the cash closing says once the day moved.
import type { Page } from '@playwright/test';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { journalWrites } from './journal';
import { contextOptions, greetingDialog, openPage, saveName, tourDialog } from './shellSteps';

test.describe.configure({ mode: 'serial' });

let server: RunningServer;
let pc: Page;

const go = (page: Page, id: string) => page.evaluate((h) => (location.hash = h), id);

test.beforeAll(async ({ browser }) => {
  server = await startServer([], { env: { TZ: 'America/Argentina/Buenos_Aires' } });
  pc = await openPage(browser, `${server.baseURL}/#inicio`, { ...contextOptions, viewport: { width: 1366, height: 768 } });
});

test.afterAll(async () => {
  await pc?.context().close();
  await stopServer(server);
});

test('an empty shop’s tour offers the example catalog instead of a code it does not have', async () => {
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await pc.getByRole('button', { name: 'Iniciar turno' }).click();
  await greetingDialog(pc).getByRole('button', { name: 'Abrir la caja' }).click();
  const tour = tourDialog(pc);
  await expect(tour.getByRole('heading', { name: 'Caja rápida' })).toBeVisible();
  await tour.getByText(/^¡Hola, Marta!/).click(); // the whole text at once
  await expect(tour).toContainText('Todavía no cargaste productos');
  await expect(tour).not.toContainText('Probá vos: escribí el código y Enter');
  await tour.getByRole('button', { name: 'Cargar productos de ejemplo' }).dblclick();
  // Loaded once, and the step now names a code of the catalog it loaded.
  await expect(tour).toContainText(/escribí (\d{13}) y apretá Enter/);
  await expect(tour.getByRole('button', { name: 'Cargar productos de ejemplo' })).toHaveCount(0);
  expect((await journalWrites(server.dataDir, 'audit')).filter((w) => w.data.action === 'productos_ejemplo')).toHaveLength(1);
  await tour.getByRole('button', { name: 'Omitir tutorial' }).click();
  await expect(pc.getByRole('dialog')).toHaveCount(0);
});

test('on a 1366×768 screen the side bar keeps “Cerrar turno” in sight', async () => {
  const button = pc.getByRole('complementary').getByRole('button', { name: 'Cerrar turno' });
  await expect(button).toBeInViewport();
});

test('a double click records a withdrawal once, without the emptied form’s message', async () => {
  await go(pc, 'gastos');
  await pc.getByRole('tab', { name: 'Consumo propio y retiros' }).click();
  await pc.getByRole('tab', { name: 'Retiré dinero' }).click();
  await pc.getByLabel('Monto retirado ($)').fill('300');
  await pc.getByRole('button', { name: 'Registrar retiro' }).dblclick();
  await expect(pc.getByRole('list', { name: 'Consumos y retiros' })).toContainText('Retiro de dinero');
  await expect(pc.getByRole('alert')).toHaveCount(0);
  await expect.poll(async () => (await journalWrites(server.dataDir, 'withdrawals')).length).toBe(1);
});

test('a double click on “Cerrar caja del día” leaves its question open; a sale after the closing is told', async () => {
  expect(await sendOp(server, { op: 'update', path: 'shop/settings', data: { blindCount: false } })).toBe(200);
  await go(pc, 'informes');
  await pc.getByRole('tab', { name: 'Cierre de caja' }).click();
  const card = pc.getByRole('region', { name: 'Cierre de caja' });
  await card.getByLabel('Efectivo contado ($)').fill('0');
  await card.getByRole('button', { name: 'Cerrar caja del día' }).dblclick();
  const ask = pc.getByRole('dialog', { name: /^Cerrar la caja de/ });
  await expect(ask).toBeVisible();
  await ask.getByRole('button', { name: 'Cerrar caja' }).click();
  await expect(card.getByRole('button', { name: 'Volver a cerrar la caja' })).toBeVisible();
  await expect(card.getByRole('status')).toHaveCount(0);

  // A cash sale after the closing: the stored count no longer covers the drawer.
  await go(pc, 'caja');
  const box = pc.getByRole('textbox', { name: 'Escanear producto' });
  await box.fill('7790001000019');
  await box.press('Enter');
  await pc.getByRole('button', { name: /^Cobrar/ }).click();
  await expect(pc.getByRole('region', { name: 'Venta registrada' })).toBeVisible();
  await go(pc, 'informes');
  await pc.getByRole('tab', { name: 'Cierre de caja' }).click();
  await expect(card.getByRole('status')).toContainText('Después del cierre de las');
});
