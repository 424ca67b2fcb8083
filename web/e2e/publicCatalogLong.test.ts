// A long public price list on a customer's phone: the view draws a screenful
// of cards first and more as the customer scrolls, and every product stays
// reachable, by scrolling to the end of the list and by the search.
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';

let server: RunningServer;
const COUNT = 160;

test.beforeAll(async () => {
  server = await startServer();
  const ops = Array.from({ length: COUNT }, (_, i) => ({
    op: 'set',
    path: `products/p${i + 1}`,
    data: { name: `Producto ${i + 1}`, price: 100 + i, cost: 50, stock: 5, minStock: 1, category: i % 2 ? 'Almacén' : 'Bebidas' },
  }));
  expect(await sendOp(server, { op: 'batch', ops })).toBe(200);
});

test.afterAll(async () => {
  await stopServer(server);
});

test('a product far down the list is reachable by scrolling and by the search', async ({ browser }) => {
  test.setTimeout(120_000); // page after page drawn on a loaded machine
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const list = page.getByRole('list', { name: 'Productos' });
  const cards = list.getByRole('listitem');
  const card = (name: string) => list.getByRole('listitem', { name, exact: true });
  const search = page.getByRole('searchbox', { name: 'Buscar un producto' });
  await page.goto(`${server.baseURL}/#catalogo`);
  await expect(page.getByText(`Lista de precios · ${COUNT} productos`)).toBeVisible();
  // Numbers by value, and only the first cards drawn.
  await expect(cards.first()).toHaveAccessibleName('Producto 1');
  await expect(cards.nth(1)).toHaveAccessibleName('Producto 2');
  expect(await cards.count()).toBeLessThan(60);
  await expect(card(`Producto ${COUNT}`)).toHaveCount(0);

  await search.fill(`producto ${COUNT}`);
  await expect(cards).toHaveCount(1);
  await card(`Producto ${COUNT}`).getByRole('button', { name: 'Agregar' }).click();
  await expect(page.getByRole('button', { name: /producto\(s\)/ })).toHaveText(`1 producto(s)$\u00a0${99 + COUNT}`);
  await search.fill('');
  await expect(cards.first()).toHaveAccessibleName('Producto 1');
  expect(await cards.count()).toBeLessThan(60);

  // Scrolling to the end draws the rest, page by page, up to the last product, added already.
  await expect(async () => {
    await page.mouse.wheel(0, 20_000);
    await expect(card(`Producto ${COUNT}`)).toBeVisible({ timeout: 1_000 });
  }).toPass({ timeout: 90_000 });
  await expect(cards).toHaveCount(COUNT);
  await expect(card(`Producto ${COUNT}`).getByRole('button', { name: 'Quitar uno' })).toBeVisible();
  // A category keeps every one of its products reachable too.
  await page.getByRole('group', { name: 'Rubros' }).getByRole('button', { name: 'Almacén' }).click();
  await expect(cards.first()).toHaveAccessibleName('Producto 2');
  await expect(async () => {
    await page.mouse.wheel(0, 20_000);
    await expect(card(`Producto ${COUNT}`)).toBeVisible({ timeout: 1_000 });
  }).toPass({ timeout: 90_000 });
  await expect(cards).toHaveCount(COUNT / 2);
  await context.close();
});
