// Two browsers on one server: each sees the other's writes as they happen, a
// refused write stays listed with the server's reason, a write with the server
// stopped is kept on the device and shown there, and after the server comes
// back each page reconnects by itself, sends what it kept and shows the
// server's state.
import type { Browser, Page } from '@playwright/test';
import { expect, sendOp, startServer, stopProcess, stopServer, test, type RunningServer } from './fixtures';
import { pageScript } from './pageScripts';

declare global {
  interface Window {
    live: import('../src/data/refs.ts').Store;
  }
}

// Opens the application page, connects its data layer, and shows the product
// names, live, in an element #live.
async function openLivePage(browser: Browser, server: RunningServer): Promise<Page> {
  const context = await browser.newContext({ baseURL: server.baseURL });
  const page = await context.newPage();
  await page.goto('/');
  await page.addScriptTag({ content: await pageScript('./pageData.ts') });
  await page.evaluate(async () => {
    window.live = await window.norviData.connectServer();
    const el = document.createElement('pre');
    el.id = 'live';
    document.body.append(el);
    window.live
      .collection<{ name: string }>('products')
      .orderBy('name')
      .onSnapshot((snap) => {
        el.textContent = snap.docs.map((d) => d.data()?.name).join(',') || '(vacío)';
      });
  });
  return page;
}

// A write from the page: "ok" once the page keeps it, else its error value.
function write(page: Page, op: 'set' | 'update' | 'delete', path: string, data?: unknown) {
  return page.evaluate(
    async ([op, path, data]) => {
      try {
        await window.norviData.sendOp(op, path, data);
        return 'ok';
      } catch (err) {
        return err;
      }
    },
    [op, path, data] as const,
  );
}

// What the page's outbox holds: the refusals, and whether the server answers.
function outbox(page: Page) {
  return page.evaluate(() => {
    const status = window.norviData.outboxStatus();
    return { refused: status.ops.filter((o) => o.state === 'refused').map((o) => o.error), reachable: status.reachable, ops: status.ops.length };
  });
}

test('two pages see each other’s writes live and come back after a restart', async ({ browser }) => {
  test.setTimeout(60_000);
  const server = await startServer();
  // The state a restarted server comes back with: another data folder.
  const other = await startServer();
  expect(await sendOp(other, { op: 'set', path: 'products/z', data: { name: 'Tras reiniciar' } })).toBe(200);
  await stopProcess(other);
  let restarted: RunningServer | undefined;
  try {
    const a = await openLivePage(browser, server);
    const b = await openLivePage(browser, server);
    await expect(a.locator('#live')).toHaveText('(vacío)');

    expect(await write(a, 'set', 'products/p1', { name: 'Yerba', stock: 3 })).toBe('ok');
    await expect(a.locator('#live')).toHaveText('Yerba'); // its own write, at once
    await expect(b.locator('#live')).toHaveText('Yerba');
    expect(await write(b, 'set', 'products/p2', { name: 'Café' })).toBe('ok');
    await expect(a.locator('#live')).toHaveText('Café,Yerba');
    expect(await write(b, 'update', 'products/p1', { name: 'Azúcar' })).toBe('ok');
    await expect(a.locator('#live')).toHaveText('Azúcar,Café');
    expect(await write(a, 'delete', 'products/p2')).toBe('ok');
    await expect(b.locator('#live')).toHaveText('Azúcar');
    // A refusal stays in the page's outbox with the server's code and message.
    expect(await write(a, 'update', 'products/none', { name: 'x' })).toBe('ok');
    await expect.poll(async () => (await outbox(a)).refused).toEqual([{ code: 'invalid_argument', message: 'El documento no existe' }]);

    await stopProcess(server);
    expect(await write(a, 'set', 'products/p3', { name: 'Fideos' })).toBe('ok');
    await expect(a.locator('#live')).toHaveText('Azúcar,Fideos'); // kept, and shown on its own device
    await expect(b.locator('#live')).toHaveText('Azúcar'); // reads keep answering from the copy
    await expect.poll(async () => (await outbox(a)).reachable).toBe(false);

    restarted = await startServer([], { port: server.port, dataDir: other.dataDir });
    // The kept write reaches the restarted server by itself.
    await expect(a.locator('#live')).toHaveText('Fideos,Tras reiniciar', { timeout: 20_000 });
    await expect(b.locator('#live')).toHaveText('Fideos,Tras reiniciar', { timeout: 20_000 });
    expect(await outbox(a)).toMatchObject({ ops: 1, reachable: true }); // the refusal, still listed
    expect(await sendOp(restarted, { op: 'set', path: 'products/y', data: { name: 'Pan' } })).toBe(200);
    await expect(a.locator('#live')).toHaveText('Fideos,Pan,Tras reiniciar');
    await expect(b.locator('#live')).toHaveText('Fideos,Pan,Tras reiniciar');
    expect(await write(b, 'set', 'products/x', { name: 'Arroz' })).toBe('ok');
    await expect(a.locator('#live')).toHaveText('Arroz,Fideos,Pan,Tras reiniciar');
  } finally {
    if (restarted) await stopProcess(restarted);
    await stopServer(server);
    await stopServer(other);
  }
});
