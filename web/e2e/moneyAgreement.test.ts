// One day of every kind of money move gives the same figures on the cash
// closing card, in the closing it stores and in the day's row of the daily
// summary file of "Registros".
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { moneyDayOps } from './moneyDay';
import { contextOptions, openPage, saveName, startShift } from './shellSteps';

let server: RunningServer;
test.afterAll(async () => {
  if (server) await stopServer(server);
});

const nbsp = (t: string) => t.replaceAll(' ', '\u00a0');

/** The whole store as the change stream's first event gives it. */
async function storedMap(baseURL: string): Promise<Record<string, unknown>> {
  const res = await fetch(`${baseURL}/api/stream`);
  const reader = res.body!.getReader();
  let text = '';
  while (!text.includes('\n\n')) text += new TextDecoder().decode((await reader.read()).value);
  await reader.cancel();
  const data = text.split('\n').find((l) => l.startsWith('data:'))!.slice(5);
  return JSON.parse(data) as Record<string, unknown>;
}

test('sales, costs, expenses, result and cash agree on the card, the stored closing and the summary file', async ({ browser }) => {
  test.setTimeout(90_000);
  server = await startServer([], { env: { TZ: 'America/Argentina/Buenos_Aires' } });
  const day = new Date(Date.now() - 3 * 3_600_000).toISOString().slice(0, 10);
  const ops = [...moneyDayOps(day), { op: 'set', path: 'shop/settings', data: { blindCount: false } }];
  expect(await sendOp(server, { op: 'batch', ops })).toBe(200);

  // Result 100, cash −400 (moneyDay.ts).
  const pc = await openPage(browser, `${server.baseURL}/#informes`, { ...contextOptions, viewport: { width: 1280, height: 900 } });
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await startShift(pc);
  const card = pc.getByRole('region', { name: 'Cierre de caja' });
  const summary = card.getByTestId('day-summary');
  await expect(summary).toContainText(nbsp('Ventas (3 tickets)$ 6.500'));
  await expect(summary).toContainText(nbsp('+ Cobros de fiado en efectivo$ 800'));
  await expect(summary).toContainText(nbsp('− Gastos pagados en efectivo$ 700'));
  await expect(summary).toContainText(nbsp('− Mercadería comprada y pagada en efectivo$ 2.500'));
  await expect(summary).toContainText(nbsp('− Retiros de dinero$ 1.000'));
  await expect(summary).toContainText(nbsp('Gastos con otros medios (no salen de la caja)$ 1.200'));
  await expect(card.getByTestId('cash-box')).toContainText(nbsp('Efectivo neto de la jornada-$ 400'));
  await expect(card.getByTestId('day-result')).toContainText(nbsp('Ganancia bruta $ 2.600 − gastos $ 1.900 − consumo propio $ 600'));
  await expect(card.getByTestId('day-result')).toContainText(nbsp('(ganancia neta)$ 100'));
  await card.getByLabel('Fondo inicial en caja ($)').fill('5000');
  await card.getByRole('button', { name: 'Cerrar caja del día' }).click();
  await pc.getByRole('dialog', { name: /^Cerrar la caja de/ }).getByRole('button', { name: 'Cerrar caja' }).click();
  await expect(card).toContainText('Caja cerrada el');

  // The page shows the closing at once; the PC has it once the device's outbox sent it.
  const storedClosing = async () => {
    const stored = (await storedMap(server.baseURL)) as Record<string, Record<string, unknown>>;
    return stored[`cashClosings/${day}`] ?? (stored.cashClosings as Record<string, Record<string, unknown>> | undefined)?.[day];
  };
  await expect.poll(storedClosing).toBeTruthy();
  const closing = await storedClosing();
  expect(closing).toMatchObject({ sales: 6500, tickets: 3, cogs: 3900, gross: 2600, expTotal: 1900, cashExpenses: 700, ownCost: 600, drawn: 1000, net: 100, cashSales: 3000, cashPaid: 800, cashNet: -400, opening: 5000, cashFinal: 4600, fiado: 2000, counted: null, diff: null, blind: false });

  // The summary file is written five seconds after the first change of a burst.
  const file = join(server.dataDir, 'Registros', 'resumen-diario.csv');
  await expect.poll(() => existsSync(file) && readFileSync(file, 'utf8').includes(day.split('-').reverse().join('/')), { timeout: 20_000 }).toBe(true);
  const lines = readFileSync(file, 'utf8').replace(/^\uFEFF/, '').split('\r\n');
  const header = (lines[0] ?? '').split(';');
  const row = (lines.find((l) => l.startsWith(day.split('-').reverse().join('/'))) ?? '').split(';');
  const cell = (name: string) => row[header.indexOf(name)];
  expect({
    tickets: cell('Tickets'),
    sales: cell('Ventas'),
    cogs: cell('Costo mercadería'),
    gross: cell('Ganancia bruta'),
    expenses: cell('Gastos'),
    own: cell('Consumo propio'),
    net: cell('Resultado'),
    cashSales: cell('Ventas en efectivo'),
    cashExpenses: cell('Gastos en efectivo'),
    cashPurchases: cell('Compras en efectivo'),
    drawn: cell('Retiros de dinero'),
    // On purpose, and said in its header: the file leaves out the customers' payments (800).
    cashNet: cell('Efectivo neto sin cobros de fiado'),
  }).toEqual({ tickets: '3', sales: '6500', cogs: '3900', gross: '2600', expenses: '1900', own: '600', net: '100', cashSales: '3000', cashExpenses: '700', cashPurchases: '2500', drawn: '1000', cashNet: '-1200' });
});
