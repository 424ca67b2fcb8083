// One day of every kind of money move gives the same figures on the cash
// closing card, in the closing it stores and in the day's row of the daily
// summary file of "Registros".
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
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
  const at = (hh: string) => new Date(Date.parse(`${day}T${hh}:00:00.000-03:00`)).toISOString();
  const sale = (id: string, total: number, cost: number, method: string, extra = {}) => ({
    op: 'set',
    path: `sales/${id}`,
    data: { at: at('10'), items: [{ name: 'Yerba', qty: 1, price: total, cost, kind: 'product', refId: 'y', components: [] }], total, cost, method, payments: [{ method, amount: total }], userName: 'Marta', ...extra },
  });
  const ops = [
    sale('V-1', 3000, 1800, 'efectivo'),
    sale('V-2', 2000, 1200, 'cuenta', { customerId: 'ana', customerName: 'Ana' }),
    sale('V-3', 1500, 900, 'transferencia'),
    sale('V-4', 5000, 3000, 'efectivo', { voided: true }),
    { op: 'set', path: 'customers/ana', data: { name: 'Ana', phone: '', limit: 0, note: '' } },
    { op: 'set', path: 'accountMoves/m1', data: { customerId: 'ana', customerName: 'Ana', type: 'venta', amount: 2000, saleId: 'V-2', date: day, time: '10:00', at: at('10') } },
    { op: 'set', path: 'accountMoves/m2', data: { customerId: 'ana', customerName: 'Ana', type: 'pago', amount: 800, method: 'efectivo', date: day, time: '11:00', at: at('11') } },
    { op: 'set', path: 'expenses/g1', data: { date: day, time: '09:00', category: 'Luz', description: '', amount: 700, method: 'efectivo', at: at('09') } },
    { op: 'set', path: 'expenses/g2', data: { date: day, time: '09:30', category: 'Internet / teléfono', description: '', amount: 1200, method: 'transferencia', at: at('09') } },
    { op: 'set', path: 'withdrawals/w1', data: { kind: 'mercaderia', date: day, time: '12:00', productId: 'y', productName: 'Yerba', qty: 1, unitCost: 600, amount: 600, note: '', at: at('12') } },
    { op: 'set', path: 'withdrawals/w2', data: { kind: 'dinero', date: day, time: '12:30', amount: 1000, note: '', at: at('12') } },
    { op: 'set', path: 'purchases/p1', data: { productId: 'y', productName: 'Yerba', qty: 5, unitCost: 500, amount: 2500, supplier: '', paid: true, paidMethod: 'efectivo', paidDate: day, date: day, time: '08:00', at: at('08') } },
    { op: 'set', path: 'shop/settings', data: { blindCount: false } },
  ];
  expect(await sendOp(server, { op: 'batch', ops })).toBe(200);

  // Revenue 6500 (the voided sale counts in nothing), cost 3900, expenses 1900, own use 600:
  // result 100. Cash: 3000 of sales + 800 paid by Ana − 700 − 1000 withdrawn − 2500 bought = −400.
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

  const stored = (await storedMap(server.baseURL)) as Record<string, Record<string, unknown>>;
  const closing = stored[`cashClosings/${day}`] ?? (stored.cashClosings as Record<string, Record<string, unknown>> | undefined)?.[day];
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
