// A catalog of thousands of products: the products screen draws only the rows
// in view, and scrolling brings the last ones.
import { expect, startServer, stopServer, test, type RunningServer } from './fixtures';
import { contextOptions, openPage, saveName, startShift } from './shellSteps';

let server: RunningServer;

test.beforeAll(async () => {
  server = await startServer();
});

test.afterAll(async () => {
  await stopServer(server);
});

const COUNT = 2000;

test('thousands of products list only what is visible', async ({ browser }) => {
  test.setTimeout(90_000);
  const pc = await openPage(browser, `${server.baseURL}/`, { ...contextOptions, viewport: { width: 1280, height: 900 } });
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await startShift(pc);
  const statuses = await pc.evaluate(async (count) => {
    const codes: number[] = [];
    for (let start = 0; start < count; start += 100) {
      const batch = Array.from({ length: Math.min(100, count - start) }, (_, i) => {
        const n = String(start + i + 1).padStart(4, '0');
        const data = { name: `Producto ${n}`, barcode: `779${n}`, category: 'Almacén', price: 100, cost: 50, stock: 10, minStock: 1 };
        const body = JSON.stringify({ op: 'set', path: `products/p${n}`, data });
        return fetch('/api/op', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body }).then((r) => r.status);
      });
      codes.push(...(await Promise.all(batch)));
    }
    return codes;
  }, COUNT);
  expect(statuses.every((s) => s === 200)).toBe(true);

  await pc.getByRole('button', { name: 'Inventario' }).click();
  await expect(pc.getByText('2.000 productos')).toBeVisible(); // COUNT, with the thousands dot
  const rows = pc.getByTestId('product-list').getByRole('row').filter({ hasText: /Producto \d/ });
  await expect(rows.first()).toContainText('Producto 0001');
  expect(await rows.count()).toBeLessThan(60);

  await pc.getByTestId('product-list').evaluate((el) => el.scrollTo(0, el.scrollHeight));
  await expect(rows.filter({ hasText: `Producto ${COUNT}` })).toBeVisible();
  expect(await rows.count()).toBeLessThan(60);
});
