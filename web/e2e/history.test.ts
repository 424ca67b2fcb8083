// A device joins a store with a year of records: its first copy holds the
// recent records only, it sells as always, and the screens that look back
// (the movements tab, the change log) bring a past month from the PC. The
// change stream comes compressed to a browser that accepts it, and brings
// live changes as the plain one does.
import type { Page, Response } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { contextOptions, openPage, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

const generator = fileURLToPath(new URL('../../bench/history/generate.mjs', import.meta.url));

// Days and months of the shop, in Argentina like the browsers and the test PC
// (fixtures.ts), whatever the zone of the machine running the tests.
const shopDay = new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Argentina/Buenos_Aires' });
function localDay(offsetDays: number): string {
  return shopDay.format(new Date(Date.now() + offsetDays * 86_400_000));
}

/** The month `back` months before this one: "2026-09". */
function monthBack(back: number): string {
  const [y = 0, m = 1] = localDay(0).split('-').map(Number);
  const index = y * 12 + (m - 1) - back;
  return `${Math.floor(index / 12)}-${String((index % 12) + 1).padStart(2, '0')}`;
}
const MONTHS = ['enero', 'febrero', 'marzo', 'abril', 'mayo', 'junio', 'julio', 'agosto', 'septiembre', 'octubre', 'noviembre', 'diciembre'];
const monthLabel = (m: string) => `${MONTHS[Number(m.slice(5)) - 1]} ${m.slice(0, 4)}`;

let server: RunningServer;

test.beforeAll(async () => {
  // A year of a kiosk ending yesterday (its days run to 20:00, so today's would
  // lie partly ahead of the clock), 20 sales a day: 7,300 sales with their
  // change log and movements.
  const dataDir = await mkdtemp(join(tmpdir(), 'norvi-e2e-history-'));
  execFileSync(process.execPath, [generator, dataDir, '365', '20', localDay(-365)], { stdio: 'ignore' });
  server = await startServer([], { dataDir });
  expect(
    await sendOp(server, {
      op: 'set',
      path: 'products/e2e-yerba',
      data: { name: 'Yerba de Prueba', barcode: '7790009990001', price: 2500, cost: 1500, stock: 50 },
    }),
  ).toBe(200);
});

test.afterAll(async () => {
  await stopServer(server);
});

/** Watches the change stream's reply headers of a page. */
function streamReplies(page: Page): Response[] {
  const replies: Response[] = [];
  page.on('response', (r) => {
    if (r.url().endsWith('/api/stream')) replies.push(r);
  });
  return replies;
}

test('a device opens with a year of records, sells, and opens a past month where the screens look back', async ({ browser }) => {
  test.setTimeout(90_000);
  const context = await browser.newContext(contextOptions);
  const pc = await context.newPage();
  const streams = streamReplies(pc);
  const ranges: string[] = [];
  pc.on('request', (r) => {
    if (r.url().includes('/api/range?')) ranges.push(decodeURIComponent(new URL(r.url()).search));
  });
  await pc.goto(server.baseURL);
  await saveName(pc, 'Marta', 'Kiosco del Año');
  await startShift(pc);
  expect(streams[0]?.headers()['content-encoding']).toBe('gzip');

  // A sale, as always.
  const scanBox = pc.getByRole('textbox', { name: 'Escanear producto' });
  if (!(await scanBox.isVisible())) await pc.getByRole('button', { name: 'Caja', exact: true }).click();
  await scanBox.fill('7790009990001');
  await scanBox.press('Enter');
  await pc.getByRole('button', { name: /^Cobrar/ }).click();
  await expect(pc.getByRole('region', { name: 'Venta registrada' })).toContainText('Venta registrada · $ 2.500');

  // The movements tab: the recent ones from the copy (today's sale first), a past month from the PC.
  await pc.getByRole('button', { name: 'Inventario' }).click();
  await pc.getByRole('tab', { name: 'Movimientos' }).click();
  const rows = pc.getByTestId('movement-row');
  await expect(rows.first()).toContainText('Yerba de Prueba');
  expect(ranges).toEqual([]);
  const past = monthBack(4);
  await pc.getByRole('combobox', { name: 'Mes' }).selectOption({ label: monthLabel(past) });
  const pastDay = `/${past.slice(5)} `;
  await expect(rows.first()).toContainText(pastDay);
  await expect(rows.last()).toContainText(pastDay);
  expect(await rows.count()).toBeGreaterThan(10);
  expect(ranges.some((r) => r.includes('collection=movements') && r.includes(`from=${past}-01`))).toBe(true);
  expect(ranges.some((r) => r.includes('collection=sales') && r.includes(`from=${past}-01`))).toBe(true);
  // Back to the recent ones.
  await pc.getByRole('combobox', { name: 'Mes' }).selectOption({ label: 'Últimos movimientos' });
  await expect(rows.first()).toContainText('Yerba de Prueba');

  // The change log of a past month.
  await pc.getByRole('button', { name: 'Equipo' }).click();
  const changes = pc.getByRole('region', { name: /cambios/i });
  await expect(changes.getByRole('listitem').first()).toContainText('Venta');
  const older = monthBack(7);
  await changes.getByRole('combobox', { name: 'Mes' }).selectOption({ label: monthLabel(older) });
  await expect(changes.getByRole('heading', { name: 'Cambios del mes' })).toBeVisible();
  await expect(changes.getByRole('listitem').first()).toContainText(`/${older.slice(5)} `);
  await expect(changes.getByRole('listitem').last()).toContainText(`/${older.slice(5)} `);

  // Gastos of a past month: while it comes from the PC the list says so, never
  // "nothing recorded"; a month that could not be read says that.
  await pc.getByRole('button', { name: 'Gastos' }).click();
  let release = () => {};
  const held = new Promise<void>((r) => (release = r));
  await pc.route('**/api/range?**', async (route) => (await held, route.continue()));
  for (let i = 0; i < 4; i++) await pc.getByRole('button', { name: 'Mes anterior' }).click();
  await expect(pc.getByText('Cargando los registros del mes…')).toBeVisible();
  await expect(pc.getByText('No hay gastos cargados')).toHaveCount(0);
  release();
  await expect(pc.getByRole('list', { name: 'Gastos' }).getByRole('listitem').first()).toContainText(`/${past.slice(5)}`);
  await pc.unroute('**/api/range?**');
  await pc.route('**/api/range?**', (route) => route.abort());
  await pc.getByRole('button', { name: 'Mes anterior' }).click();
  await expect(pc.getByRole('alert')).toContainText('No se pudieron traer los registros de este mes');
  await expect(pc.getByText('No hay gastos cargados')).toHaveCount(0);
  await context.close();
});

test('the compressed stream brings live changes as the plain one does', async ({ browser }) => {
  // Two devices join the year of records; on a busy test machine each join takes seconds.
  test.setTimeout(90_000);
  const open = async (headers: Record<string, string>) => {
    const context = await browser.newContext({ ...contextOptions, extraHTTPHeaders: headers });
    const page = await context.newPage();
    const streams = streamReplies(page);
    await page.goto(server.baseURL);
    await expect(page.getByRole('button', { name: 'Iniciar turno' })).toBeVisible({ timeout: 30_000 });
    return { page, streams };
  };
  const [packed, plain] = await Promise.all([open({}), open({ 'Accept-Encoding': 'identity' })]);
  expect(packed.streams[0]?.headers()['content-encoding']).toBe('gzip');
  expect(plain.streams[0]?.headers()['content-encoding']).toBeUndefined();
  // A change of the shop's name shows on both at once.
  for (const name of ['Kiosco Comprimido', 'Kiosco En Vivo']) {
    expect(await sendOp(server, { op: 'update', path: 'shop/settings', data: { shopName: name } })).toBe(200);
    await Promise.all([packed, plain].map(({ page }) => expect(page.getByRole('heading', { name })).toBeVisible()));
  }
  await packed.page.context().close();
  await plain.page.context().close();
});

test('a customer with a year of moves owes what all of them add up to, and an old move changed elsewhere moves the balance at once', async ({ browser }) => {
  test.setTimeout(90_000);
  const instant = (days: number) => new Date(Date.now() + days * 86_400_000).toISOString();
  const move = (type: string, amount: number, days: number) => ({
    customerId: 'viejo', customerName: 'Cliente Viejo', type, amount, date: localDay(days), time: '10:00', at: instant(days),
  });
  expect(
    await sendOp(server, {
      op: 'batch',
      ops: [
        { op: 'set', path: 'customers/viejo', data: { name: 'Cliente Viejo', phone: '', limit: 0, note: '' } },
        { op: 'set', path: 'accountMoves/viejo-1', data: move('venta', 5000, -330) },
        { op: 'set', path: 'accountMoves/viejo-2', data: { ...move('pago', 1200, -300), method: 'efectivo' } },
        { op: 'set', path: 'accountMoves/viejo-3', data: move('venta', 300, 0) },
      ],
    }),
  ).toBe(200);
  const context = await browser.newContext(contextOptions);
  const pc = await context.newPage();
  const ranges: string[] = [];
  pc.on('request', (r) => {
    if (r.url().includes('/api/range?')) ranges.push(decodeURIComponent(new URL(r.url()).search));
  });
  await pc.goto(`${server.baseURL}/#fiado`);
  await startShift(pc);
  await pc.evaluate(() => (location.hash = 'fiado'));
  // The year's shop has more customers than the list's first page: find this one by name.
  await pc.getByRole('searchbox', { name: 'Buscar por nombre o teléfono' }).fill('viejo');
  const row = pc.getByRole('list', { name: 'Clientes' }).getByRole('listitem', { name: 'Cliente Viejo' });
  const balance = row.getByTestId('customer-balance');
  const nbsp = (t: string) => t.replaceAll(' ', '\u00a0');
  await expect(balance).toHaveText(nbsp('$ 4.100'));

  // 20 sales a day: the newest 5000 reach some 250 days back, so these two moves are older than the copy.
  // The moves panel reads the older moves from the PC.
  await row.getByRole('button', { name: 'Cliente Viejo' }).click();
  const moves = pc.getByTestId('moves-panel').getByRole('listitem');
  await expect(moves).toHaveCount(3);
  await expect(moves.nth(1)).toContainText(nbsp('− $ 1.200'));
  expect(ranges.some((r) => r.includes('collection=accountMoves') && r.includes('customerId=viejo'))).toBe(true);

  // Another device deletes the old payment, then corrects the old charge.
  expect(await sendOp(server, { op: 'delete', path: 'accountMoves/viejo-2' })).toBe(200);
  await expect(balance).toHaveText(nbsp('$ 5.300'));
  await expect(moves).toHaveCount(2);
  expect(await sendOp(server, { op: 'update', path: 'accountMoves/viejo-1', data: { amount: 6000 } })).toBe(200);
  await expect(balance).toHaveText(nbsp('$ 6.300'));
  await expect(moves.last()).toContainText(nbsp('+ $ 6.000'));
  await context.close();
});
