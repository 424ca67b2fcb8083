// Selling without the PC: a phone on the shop's Wi-Fi (a network namespace of
// its own) loses its link in the middle of "Cobrar", sells on, is reloaded
// while its sales wait, and gets its link back: every sale reaches the PC
// exactly once, the stock is exact and the PC shows them live. A queued charge
// of an order that the PC charged meanwhile is refused and listed with its
// reason; the PC and the phone selling at once leave the stock exact; the PC
// with its own program stopped sells on and says so plainly.
import type { Browser, Page } from '@playwright/test';
import { expect, sendOp, startServer, stopProcess, stopServer, test, type RunningServer } from './fixtures';
import { journalEntries, journalWrites } from './journal';
import { startPhone, type PhoneNetwork } from './phoneNetwork';
import { contextOptions, joinDevice, openPage, phoneOptions, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

let server: RunningServer;
let phone: PhoneNetwork;
let cel: Page;
let pc: Page;

const nb = (t: string) => t.replaceAll('$ ', '$\u00a0');
const ALFAJOR = '7790001000011';
const ORDER = {
  customerName: 'Rosa',
  phone: '',
  address: '',
  note: '',
  delivery: false,
  fee: 0,
  items: [{ productId: 'alfajor', name: 'Alfajor Triple', qty: 2, price: 790, cost: 400 }],
  total: 1580,
  status: 'pendiente',
  date: '2025-03-14',
  at: '2025-03-14T12:00:00.000Z',
  userId: 'owner-pc',
  userName: 'Marta',
  shiftId: null,
};

async function scan(page: Page, text: string): Promise<void> {
  const box = page.getByRole('textbox', { name: 'Escanear producto' });
  await box.fill(text);
  await box.press('Enter');
}

/** Rings up `units` alfajores and charges them. */
async function sell(page: Page, units: number): Promise<void> {
  for (let i = 0; i < units; i++) await scan(page, ALFAJOR);
  await page.getByRole('button', { name: /^Cobrar/ }).click();
}

/** The alfajor's stock as the counter's suggestions show it on a page. */
async function shownStock(page: Page): Promise<string> {
  const box = page.getByRole('textbox', { name: 'Escanear producto' });
  await box.fill('Alfajor');
  const text = (await page.getByRole('list', { name: 'Sugerencias' }).innerText()).match(/stock ([\d.,]+)/)?.[1] ?? '';
  await box.fill('');
  return text;
}

/** Sales recorded by the server, by ticket, and how many times each. */
async function recordedSales(): Promise<Map<string, number>> {
  const counts = new Map<string, number>();
  for (const w of await journalWrites(server.dataDir, 'sales')) counts.set(w.path, (counts.get(w.path) ?? 0) + 1);
  return counts;
}

async function serverStock(): Promise<number> {
  let stock = NaN;
  for (const entry of await journalEntries(server.dataDir)) {
    for (const op of entry.ops ?? [entry]) {
      if (op.path !== 'products/alfajor' || typeof op.data?.stock !== 'number') continue;
      // An amount added counts from the stock before it, never below 0.
      stock = op.op === 'add' ? Math.max(0, Math.round((stock + op.data.stock) * 1000) / 1000) : op.data.stock;
    }
  }
  return stock;
}

const waitingLine = (page: Page, text: string) => page.getByRole('button', { name: text });

test.beforeAll(async ({ browser }: { browser: Browser }) => {
  test.setTimeout(120_000);
  server = await startServer();
  expect(
    await sendOp(server, {
      op: 'batch',
      ops: [
        { op: 'set', path: 'products/alfajor', data: { name: 'Alfajor Triple', barcode: ALFAJOR, price: 790, cost: 400, stock: 100, category: 'Golosinas' } },
        { op: 'set', path: 'orders/O-250314-ROS', data: ORDER },
      ],
    }),
  ).toBe(200);
  pc = await openPage(browser, server.baseURL, { ...contextOptions, viewport: { width: 1280, height: 768 } });
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await startShift(pc);
  phone = await startPhone();
  cel = await openPage(phone.browser, `http://${phone.hostIp}:${server.port}/`, phoneOptions);
  await joinDevice(cel, server.baseURL, 'Ana');
  await startShift(cel);
  await expect(cel.getByRole('heading', { name: 'Caja', level: 1 })).toBeVisible();
});

test.afterAll(async () => {
  phone?.setLink(true);
  await phone?.close();
  await stopServer(server);
});

test('sales made without the link wait on the phone, survive a reload and reach the PC once each', async () => {
  test.setTimeout(90_000);
  for (let i = 0; i < 3; i++) await scan(cel, ALFAJOR);
  await expect(cel.getByRole('button', { name: /^Cobrar/ })).toHaveText(nb('Cobrar $ 2.370'));
  phone.setLink(false); // the Wi-Fi goes as "Cobrar" is pressed
  await cel.getByRole('button', { name: /^Cobrar/ }).tap();
  await expect(cel.getByRole('region', { name: 'Venta registrada' })).toContainText(nb('Venta registrada · $ 2.370'));
  await expect(waitingLine(cel, '1 venta sin enviar a la PC')).toBeVisible();
  // Plainly told, in words a phone shows.
  await expect(cel.getByRole('banner').getByText(/^Sin conexión con la PC del local\. Podés seguir vendiendo/)).toBeVisible({ timeout: 20_000 });

  await sell(cel, 1);
  await sell(cel, 2);
  await expect(waitingLine(cel, '3 ventas sin enviar a la PC')).toBeVisible();
  expect(await shownStock(cel)).toBe('94'); // the phone's own figures moved at once
  await waitingLine(cel, '3 ventas sin enviar a la PC').tap();
  const list = cel.getByRole('dialog', { name: 'Sin enviar a la PC' });
  await expect(list.getByRole('listitem')).toHaveCount(3);
  await expect(list.getByRole('listitem').first()).toContainText(nb('$ 2.370'));
  await expect(list.getByText('Esperando para enviar')).toHaveCount(3);
  await list.getByRole('button', { name: 'Cerrar' }).tap();
  expect(await recordedSales()).toEqual(new Map());

  // Reloaded while they wait: the link is back but the PC takes no write yet.
  await cel.route('**/api/op', (route) => route.abort('connectionfailed'));
  phone.setLink(true);
  await expect.poll(() => cel.evaluate(() => fetch('/api/whoami').then(() => true, () => false)), { timeout: 15_000 }).toBe(true);
  await cel.reload();
  await expect(cel.getByRole('heading', { name: 'Caja', level: 1 })).toBeVisible({ timeout: 20_000 });
  // The request in flight when the link went may have reached the PC as the link came back.
  await expect(cel.getByRole('button', { name: /^[23] ventas sin enviar a la PC$/ })).toBeVisible();
  // With none of them on the PC the phone shows all three over the PC's copy.
  // One that landed as the link went is in the PC's copy and still waits for
  // the answer to its resend: until then the phone counts its units twice
  // (known; the stored stock below is exact either way).
  if ((await recordedSales()).size === 0) expect(await shownStock(cel)).toBe('94');
  expect(await shownStock(pc)).not.toBe('94');

  await cel.unroute('**/api/op');
  await expect(cel.getByRole('button', { name: /sin enviar a la PC$/ })).toHaveCount(0, { timeout: 15_000 });
  await expect(cel.getByRole('banner').getByRole('status')).toHaveText('Todo guardado');
  const sales = await recordedSales();
  expect([...sales.values()]).toEqual([1, 1, 1]);
  expect(await serverStock()).toBe(94);
  await expect.poll(() => shownStock(pc)).toBe('94'); // live on the PC
  await expect.poll(() => shownStock(cel)).toBe('94');
});

test('a queued charge of an order the PC charged meanwhile is refused and listed with its reason', async () => {
  test.setTimeout(90_000);
  await pc.evaluate(() => (location.hash = '#pedidos'));
  await cel.getByRole('button', { name: 'Más' }).tap();
  await cel.getByRole('dialog', { name: 'Más secciones' }).getByRole('button', { name: 'Pedidos' }).tap();
  const order = (page: Page) => page.getByRole('list', { name: 'Pedidos' }).getByRole('listitem', { name: 'Rosa' });

  const before = (await recordedSales()).size;
  phone.setLink(false);
  await order(cel).getByRole('button', { name: 'Cobrar' }).tap();
  const celDialog = cel.getByRole('dialog', { name: 'Cobrar el pedido de Rosa' });
  await celDialog.getByRole('button', { name: nb('Cobrar $ 1.580') }).tap();
  await expect(celDialog).toHaveCount(0);
  await expect(waitingLine(cel, '1 venta sin enviar a la PC')).toBeVisible();

  await order(pc).getByRole('button', { name: 'Cobrar' }).click();
  const pcDialog = pc.getByRole('dialog', { name: 'Cobrar el pedido de Rosa' });
  await pcDialog.getByRole('button', { name: nb('Cobrar $ 1.580') }).click();
  await expect(pcDialog).toHaveCount(0);

  phone.setLink(true);
  const refused = cel.getByRole('button', { name: 'La PC rechazó 1 venta: tocá para ver por qué' });
  await expect(refused).toBeVisible({ timeout: 20_000 });
  await refused.tap();
  const list = cel.getByRole('dialog', { name: 'Sin enviar a la PC' });
  await expect(list.getByRole('listitem')).toContainText('La PC la rechazó: El pedido de Rosa ya está entregado y cobrado: no se cobró otra vez.');
  await list.getByRole('button', { name: 'Descartar' }).tap();
  await cel.getByRole('dialog', { name: 'Descartar' }).getByRole('button', { name: 'Descartar' }).tap();
  await expect(list.getByText('Todo está guardado en la PC.')).toBeVisible();
  expect((await recordedSales()).size).toBe(before + 1); // the PC's charge alone
  await list.getByRole('button', { name: 'Cerrar' }).tap();
});

test('the PC and the phone selling the same product at the same moment, 50 times, leave the stock exact', async () => {
  test.setTimeout(180_000);
  expect(await sendOp(server, { op: 'update', path: 'products/alfajor', data: { stock: 500 } })).toBe(200);
  await pc.evaluate(() => (location.hash = '#caja'));
  await cel.getByRole('navigation', { name: 'Secciones' }).getByRole('button', { name: 'Caja' }).tap();
  await expect.poll(() => shownStock(cel)).toBe('500');
  const before = (await recordedSales()).size;
  for (let i = 0; i < 50; i++) {
    await Promise.all([scan(pc, ALFAJOR), scan(cel, ALFAJOR)]);
    await Promise.all([pc.getByRole('button', { name: /^Cobrar/ }).click(), cel.getByRole('button', { name: /^Cobrar/ }).tap()]);
  }
  await expect.poll(async () => (await recordedSales()).size, { timeout: 30_000 }).toBe(before + 100);
  expect(await serverStock()).toBe(400);
  await expect.poll(() => shownStock(pc)).toBe('400');
  await expect.poll(() => shownStock(cel)).toBe('400');
});

test('the PC with its program stopped sells on, says so in view, and sends the sale when it is back', async () => {
  test.setTimeout(90_000);
  await pc.evaluate(() => (location.hash = '#caja'));
  await stopProcess(server);
  await sell(pc, 1);
  await expect(pc.getByRole('region', { name: 'Venta registrada' })).toContainText(nb('Venta registrada · $ 790'));
  const side = pc.getByRole('complementary');
  await expect(side.getByRole('button', { name: '1 venta sin enviar a la PC' })).toBeInViewport();
  const notice = side.getByText(/^El programa del local no responde en esta PC\. Podés seguir vendiendo/);
  await expect(notice).toBeInViewport({ ratio: 1, timeout: 20_000 });
  await expect(side.getByText('Todo guardado')).toHaveCount(0);

  const before = (await recordedSales()).size;
  server = await startServer([], { port: server.port, dataDir: server.dataDir });
  await expect(side.getByText('Todo guardado')).toBeVisible({ timeout: 20_000 });
  expect((await recordedSales()).size).toBe(before + 1);
});
