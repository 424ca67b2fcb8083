// Money actions and the day figures against the real server, on the shop PC's
// clock: a device in a zone far from the PC's still records, reports and
// removes by the PC's day.
import type { Page } from '@playwright/test';
import { existsSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { pageScript } from './pageScripts';
import { startPhone } from './phoneNetwork';
import { joinDevice, openPage, phoneOptions } from './shellSteps';

test.describe.configure({ mode: 'serial' });

// The PC runs twelve hours behind UTC; the device fourteen ahead: their days always differ.
const PC_ZONE = '<-12>12';
const DEVICE_ZONE = 'Pacific/Kiritimati';
let server: RunningServer;
let page: Page;

const pcDay = (offsetDays = 0) => new Date(Date.now() - 12 * 3_600_000 + offsetDays * 86_400_000).toISOString().slice(0, 10);

test.beforeAll(async ({ browser }) => {
  server = await startServer([], { env: { TZ: PC_ZONE } });
  page = await openPage(browser, server.baseURL, { locale: 'es-AR', timezoneId: DEVICE_ZONE });
  await page.addScriptTag({ content: await pageScript('./pageSession.ts') });
  await page.evaluate(async () => {
    (window as unknown as { s: unknown }).s = await window.norviSession.open();
  });
});

test.afterAll(async () => {
  await page?.context().close();
  if (server) await stopServer(server);
});

test('the page carries the PC zone, and records and figures take their day from it', async () => {
  const day = pcDay();
  expect(await page.evaluate(() => Intl.DateTimeFormat().resolvedOptions().timeZone)).toBe(DEVICE_ZONE);
  expect(await page.evaluate(() => (window as unknown as { __NORVI_ZONE__: unknown }).__NORVI_ZONE__)).toEqual({ base: -720, changes: [] });

  const result = await page.evaluate(async () => {
    const s = (window as unknown as { s: import('../src/session/state/session').Session }).s;
    s.act.saveProduct({ name: 'Yerba', stock: 10, cost: 1000, price: 1500 });
    await s.idle();
    await new Promise((r) => setTimeout(r, 100));
    const product = s.getSnapshot().data.products.find((p) => p.name === 'Yerba');
    if (!product) throw new Error('sin producto');
    const sale = s.act.checkout(
      [{ kind: 'product', refId: product.id, name: 'Yerba', price: 1500, cost: 1000, qty: 2, components: [{ productId: product.id, qty: 1 }] }],
      { method: 'efectivo', received: 5000 },
    );
    s.act.saveExpense({ category: 'Luz', amount: '$ 1.500,50' });
    await s.idle();
    await new Promise((r) => setTimeout(r, 200));
    const expense = s.getSnapshot().data.expenses[0];
    return { ticket: sale.id, expenseDay: expense?.date };
  });
  expect(result.ticket).toMatch(new RegExp(`^V-${day.slice(2).replaceAll('-', '')}-`));
  expect(result.expenseDay).toBe(day);

  const figures = await page.evaluate((d) => {
    const s = (window as unknown as { s: import('../src/session/state/session').Session }).s;
    const f = s.getSnapshot().periods.figures(d);
    return f && { count: f.count, revenue: f.revenue, expTotal: f.expTotal, cashNet: f.cashNet, month: s.getSnapshot().periods.figures(d.slice(0, 7))?.revenue };
  }, day);
  expect(figures).toEqual({ count: 1, revenue: 3000, expTotal: 1500.5, cashNet: 3000 - 1500.5, month: 3000 });
});

test('removing a period goes through the PC: backup, true counts, stock back, live on the device', async () => {
  const day = pcDay();
  const removal = await page.evaluate(async (d) => {
    const s = (window as unknown as { s: import('../src/session/state/session').Session }).s;
    const preview = await s.getSnapshot().periods.removalCounts({ from: d, to: d });
    const result = await s.act.purgeRange({ from: d, to: d, label: d });
    await new Promise((r) => setTimeout(r, 300));
    const snap = s.getSnapshot();
    return {
      preview: preview.sales,
      result,
      sales: snap.data.allSales.length,
      expenses: snap.data.expenses.length,
      stock: snap.data.products.find((p) => p.name === 'Yerba')?.stock,
      figures: snap.periods.figures(d)?.count,
      log: snap.data.audit[0]?.detail,
    };
  }, day);
  expect(removal.preview).toBe(1);
  expect(removal.result?.counts).toMatchObject({ sales: 1, expenses: 1, moves: 1 });
  // The product's initial stock was an intake of that day: removing it takes those 10 away,
  // and the 2 sold come back first.
  expect([removal.sales, removal.expenses, removal.stock, removal.figures]).toEqual([0, 0, 0, 0]);
  expect(removal.log).toBe(`${day}: 1 ventas, 1 gastos, 0 compras, 0 retiros`);
  expect(existsSync(join(server.dataDir, 'backups', removal.result?.backup ?? 'ninguna'))).toBe(true);
});

test('a phone removes a period only once the owner makes its person an administrator', async () => {
  test.setTimeout(90_000); // a phone's network namespace and its approval are slow on a loaded machine
  const day = pcDay();
  const phone = await startPhone();
  try {
    const phonePage = await openPage(phone.browser, `http://${phone.hostIp}:${server.port}/`, phoneOptions);
    await joinDevice(phonePage, server.baseURL, 'Ana');
    await phonePage.addScriptTag({ content: await pageScript('./pageSession.ts') });
    const refused = await phonePage.evaluate(async (d) => {
      const s = await window.norviSession.open('Ana');
      (window as unknown as { s: unknown }).s = s;
      s.act.saveExpense({ category: 'Flete', amount: 700 });
      await s.idle();
      const result = await s.act.purgeRange({ from: d, to: d });
      await new Promise((r) => setTimeout(r, 200));
      const snap = s.getSnapshot();
      return { uid: snap.ident?.uid ?? '', isAdmin: snap.isAdmin, result, error: snap.sync.error, expenses: snap.data.expenses.length };
    }, day);
    expect(refused).toMatchObject({ isAdmin: false, result: null, error: 'No se pudo guardar: Solo un administrador puede borrar datos.', expenses: 1 });

    // Only the PC may name administrators.
    expect(await sendOp(server, { op: 'set', path: 'config/admins', data: { ids: [refused.uid] } })).toBe(200);
    const removed = await phonePage.evaluate(async (d) => {
      const s = (window as unknown as { s: import('../src/session/state/session').Session }).s;
      s.act.dismissError();
      for (let i = 0; i < 50 && !s.getSnapshot().isAdmin; i++) await new Promise((r) => setTimeout(r, 100));
      const result = await s.act.purgeRange({ from: d, to: d, label: d });
      await new Promise((r) => setTimeout(r, 300));
      return { result, expenses: s.getSnapshot().data.expenses.length };
    }, day);
    expect(removed.result?.counts).toMatchObject({ expenses: 1 });
    expect(removed.expenses).toBe(0);
    expect(existsSync(join(server.dataDir, 'backups', removed.result?.backup ?? 'ninguna'))).toBe(true);
  } finally {
    await phone.close();
  }
});

test('without a backup nothing is removed and the device says why', async () => {
  await page.evaluate(async () => {
    const s = (window as unknown as { s: import('../src/session/state/session').Session }).s;
    s.act.saveExpense({ category: 'Agua', amount: 800 });
    await s.idle();
  });
  const backups = join(server.dataDir, 'backups');
  for (const f of readdirSync(backups)) rmSync(join(backups, f), { recursive: true });
  rmSync(backups, { recursive: true });
  writeFileSync(backups, 'no es una carpeta');
  const refused = await page.evaluate(async () => {
    const s = (window as unknown as { s: import('../src/session/state/session').Session }).s;
    const result = await s.act.purgeRange({});
    await new Promise((r) => setTimeout(r, 200));
    return { result, error: s.getSnapshot().sync.error, expenses: s.getSnapshot().data.expenses.length };
  });
  expect(refused.result).toBeNull();
  expect(refused.error).toMatch(/^No se pudo guardar: No se pudo guardar la copia de seguridad, así que no se borró nada\./);
  expect(refused.expenses).toBe(1);
});
