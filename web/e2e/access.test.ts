// Who may see and change what, against the real server: a phone of the shop's
// Wi-Fi (a browser in a network namespace of its own) must be approved by the
// owner on the PC before it reads or writes; the owner approves it by its
// code, removes it again, and alone changes the administrators; the public
// catalog shows a stranger's phone only the catalog.
import type { Page } from '@playwright/test';
import { createHash } from 'node:crypto';
import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { expect, startServer, stopServer, test, type RunningServer } from './fixtures';
import { pageScript } from './pageScripts';
import { startPhone, type PhoneNetwork } from './phoneNetwork';
import { contextOptions, deviceCode, openPage, phoneOptions, postOp, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

const NOT_APPROVED = 'Este dispositivo todavía no está aprobado. Pedile al dueño que lo apruebe en la PC.';

let server: RunningServer;
let phone: PhoneNetwork;
let pc: Page;
let ana: Page;
let phoneUrl: string;

/** A request from a page; its status and its text. */
function call(page: Page, path: string, init: { method?: string; body?: unknown } = {}) {
  return page.evaluate(
    async ([path, method, body]) => {
      const res = await fetch(path, {
        method,
        headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      return { status: res.status, text: await res.text() };
    },
    [path, init.method ?? 'GET', init.body] as const,
  );
}

/** The first message of a change stream read by the test runner (loopback: the owner). */
async function storeSnapshot(): Promise<string> {
  const res = await fetch(`${server.baseURL}/api/stream`);
  const reader = res.body!.getReader();
  let text = '';
  while (!text.includes('\n\n', text.indexOf('data: '))) text += new TextDecoder().decode((await reader.read()).value);
  await reader.cancel();
  return text;
}

/** Every file the server wrote in its data folder, as text. */
async function dataFiles(dir = server.dataDir): Promise<string> {
  let all = '';
  for (const entry of await readdir(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) all += await dataFiles(path);
    else if (entry.name !== 'dispositivos.json') all += await readFile(path, 'utf8');
  }
  return all;
}

test.beforeAll(async () => {
  server = await startServer();
  phone = await startPhone();
  phoneUrl = `http://${phone.hostIp}:${server.port}/`;
});

test.afterAll(async () => {
  await phone?.close();
  await stopServer(server);
});

test('the public catalog shows a stranger’s phone the catalog and nothing else', async ({ browser }) => {
  pc = await openPage(browser, server.baseURL, { ...contextOptions, viewport: { width: 1280, height: 800 } });
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await startShift(pc);
  const seed = [
    { op: 'set', path: 'products/p1', data: { name: 'Yerba', price: 2500, cost: 1700, stock: 8, category: 'Almacén', barcode: '779' } },
    { op: 'set', path: 'products/p2', data: { name: 'Sin stock', price: 100, cost: 50, stock: 0 } },
    { op: 'set', path: 'sales/V-250305-AAA', data: { at: '2025-03-05T12:00:00.000Z', total: 2500, cost: 1700 } },
    { op: 'set', path: 'customers/c1', data: { name: 'Juan Deudor', phone: '3757' } },
    { op: 'set', path: 'accountMoves/m1', data: { customerId: 'c1', type: 'venta', amount: 9999 } },
    { op: 'update', path: 'shop/settings', data: { shopPhone: '543757123456', dailyGoal: 77777 } },
  ];
  for (const op of seed) expect(await postOp(pc, op)).toBe(200);

  const stranger = await openPage(phone.browser, `${phoneUrl}#catalogo`, phoneOptions);
  const catalog = await call(stranger, '/api/catalog');
  expect(catalog.status).toBe(200);
  const body = JSON.parse(catalog.text) as Record<string, unknown>;
  expect(Object.keys(body)).toEqual(['combos', 'products', 'shop']);
  expect(body.products).toEqual([{ category: 'Almacén', id: 'p1', name: 'Yerba', price: 2500 }]);
  expect(body.shop).toEqual({
    deliveryFee: 0,
    deliveryZone: '',
    shopName: 'Kiosco Sol',
    shopPhone: '543757123456',
  });
  for (const secret of ['1700', 'cost', 'stock', 'Juan', '9999', 'Marta', '77777', 'V-250305', 'staff', 'audit'])
    expect(catalog.text).not.toContain(secret);
  await stranger.context().close();
});

test('before the owner approves it, a phone reads and writes nothing and shows its code', async () => {
  ana = await openPage(phone.browser, phoneUrl, { ...phoneOptions, viewport: { width: 390, height: 844 } });
  const stream = await call(ana, '/api/stream');
  expect(stream).toEqual({ status: 403, text: `${NOT_APPROVED}\n` });
  const write = await call(ana, '/api/op', { method: 'POST', body: { op: 'set', path: 'sales/V-x', data: { total: 1 } } });
  expect(write.status).toBe(403);
  expect(JSON.parse(write.text)).toEqual({ code: 'not_approved', message: NOT_APPROVED });

  await expect(ana.getByRole('heading', { name: 'Kiosco Sol' })).toBeVisible();
  await saveName(ana, 'Ana');
  await expect(ana.getByText('Pedile al dueño que apruebe este dispositivo en la PC.')).toBeVisible();
  await expect(ana.getByRole('term')).toHaveText('Código');
  // Still nothing: asking is not being approved.
  expect((await call(ana, '/api/stream')).status).toBe(403);
});

test('the owner sees the request live, approves it by its code, and the phone is an employee at once', async () => {
  const code = await deviceCode(ana);
  const notice = pc.getByRole('complementary').getByRole('button', { name: /1 dispositivo pide acceso/ });
  await expect(notice).toBeVisible();
  await notice.click();
  await expect(pc.getByRole('heading', { name: 'Equipo', level: 1 })).toBeVisible();
  const waiting = pc.getByRole('list', { name: 'Esperando aprobación' }).getByRole('listitem');
  await expect(waiting).toHaveCount(1);
  await expect(waiting).toContainText('Ana');
  await expect(waiting).toContainText(`Código ${code}`);
  await waiting.getByRole('button', { name: 'Aprobar' }).click();
  await expect(pc.getByRole('list', { name: 'Con acceso' }).getByRole('listitem')).toContainText('Ana');
  await expect(notice).toHaveCount(0);

  // No reload on the phone: it goes on to its shift under the name it asked with.
  await expect(ana.getByText('Perfil: Empleado / Cajero')).toBeVisible();
  await expect(ana.getByText('Hola, Ana')).toBeVisible();
  await startShift(ana);
  await expect(ana.getByRole('heading', { name: 'Caja', level: 1 })).toBeVisible();
});

test('the phone’s secret is in a cookie no script reads, and nowhere in the store, its stream or its files', async () => {
  const cookies = await ana.context().cookies();
  const cookie = cookies.find((c) => c.name === 'norvi_dispositivo');
  expect(cookie).toMatchObject({ httpOnly: true, sameSite: 'Strict', path: '/' });
  const secret = cookie!.value;
  expect(secret).toMatch(/^[0-9a-f]{64}$/);
  expect(await ana.evaluate(() => document.cookie)).not.toContain(secret);
  const hash = createHash('sha256').update(secret).digest('hex');

  const owners = await storeSnapshot();
  const phones = await ana.evaluate(async () => {
    const res = await fetch('/api/stream');
    const reader = res.body!.getReader();
    const { value } = await reader.read();
    await reader.cancel();
    return new TextDecoder().decode(value);
  });
  expect(phones).toContain('event: snap');
  const devices = await (await fetch(`${server.baseURL}/api/devices`)).text();
  for (const text of [owners, phones, devices, await dataFiles()]) {
    expect(text).not.toContain(secret);
    expect(text).not.toContain(hash);
  }
  expect(await readFile(join(server.dataDir, 'dispositivos.json'), 'utf8')).toContain(hash);
});

test('only the PC changes the administrators: the approved phone is refused, the owner is not', async () => {
  await ana.addScriptTag({ content: await pageScript('./pageData.ts') });
  const uid = await ana.evaluate(() => localStorage.getItem('zelvano:device'));
  // The write is kept on the phone and sent; the PC's refusal stays listed with its reason.
  await ana.evaluate((uid) => window.norviData.sendOp('set', 'config/admins', { ids: [uid] }), uid);
  await expect
    .poll(() => ana.evaluate(() => window.norviData.outboxStatus().ops.filter((o) => o.state === 'refused').map((o) => o.error)))
    .toEqual([{ code: 'forbidden', message: 'Solo el dueño puede cambiar los administradores, desde la PC del local.' }]);
  expect(await postOp(pc, { op: 'set', path: 'config/admins', data: { ids: [uid] } })).toBe(200);
  expect(await postOp(pc, { op: 'set', path: 'config/admins', data: { ids: [] } })).toBe(200);
  // A sale is an employee's everyday write.
  expect((await call(ana, '/api/op', { method: 'POST', body: { op: 'set', path: 'sales/V-1', data: { total: 1 } } })).status).toBe(200);
});

test('after the owner removes it, the phone’s stream ends and it is back at the start', async () => {
  // A second stream held open by the phone, to see it end.
  await ana.evaluate(() => {
    (window as unknown as { streamEnded: Promise<string> }).streamEnded = fetch('/api/stream').then(async (res) => {
      const reader = res.body!.getReader();
      for (;;) if ((await reader.read()).done) return 'terminó';
    });
  });
  const approved = pc.getByRole('list', { name: 'Con acceso' }).getByRole('listitem').filter({ hasText: 'Ana' });
  await approved.getByRole('button', { name: 'Quitar acceso' }).click();
  await pc.getByRole('dialog', { name: 'Quitar acceso' }).getByRole('button', { name: 'Quitar acceso' }).click();
  await expect(pc.getByText('Todavía no aprobaste ningún dispositivo.')).toBeVisible();

  expect(await ana.evaluate(() => (window as unknown as { streamEnded: Promise<string> }).streamEnded)).toBe('terminó');
  await expect(ana.getByLabel('Tu nombre')).toBeVisible({ timeout: 15_000 });
  expect((await call(ana, '/api/stream')).status).toBe(403);
  expect((await call(ana, '/api/op', { method: 'POST', body: { op: 'delete', path: 'sales/V-1' } })).status).toBe(403);
});

test('a request the owner rejects leaves the phone at the start with a notice', async () => {
  await saveName(ana, 'Ana otra vez');
  const code = await deviceCode(ana);
  const waiting = pc.getByRole('list', { name: 'Esperando aprobación' }).getByRole('listitem').filter({ hasText: code });
  await waiting.getByRole('button', { name: 'Rechazar' }).click();
  await expect(ana.getByText('El dueño no aprobó este dispositivo, o el pedido venció. Podés pedirlo de nuevo.')).toBeVisible();
  await expect(pc.getByText('No hay pedidos de acceso.')).toBeVisible();
});
