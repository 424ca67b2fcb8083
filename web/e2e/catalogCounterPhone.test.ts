// The catalog counter on an employee's phone (390×844, touch, a browser in a
// network namespace of its own, approved by the owner), against the real
// server: a long catalog drawn a window at a time, the floating cart button,
// the cart full screen, bad input in the payment, a reload, and a sale.
import type { Locator, Page } from '@playwright/test';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { startPhone, type PhoneNetwork } from './phoneNetwork';
import { expectInView, joinDevice, openPage, phoneOptions, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

let server: RunningServer;
let phone: PhoneNetwork;
let page: Page;

const VIEW = { width: 390, height: 844 };
const PRODUCTS = 400;

const tiles = () => page.getByRole('list', { name: 'Productos' }).getByRole('button');
const tile = (name: string) => tiles().filter({ hasText: name });
const cartButton = () => page.getByTestId('cart-button');
const sheet = () => page.getByRole('dialog', { name: 'Carrito' });

/** The element's box lies whole inside the screen, above the bottom bar of pages. */
const inView = (locator: Locator) => expectInView(page, locator, VIEW.width);

test.beforeAll(async () => {
  // A phone's network namespace and its first approval are slow on a loaded machine.
  test.setTimeout(90_000);
  server = await startServer();
  const ops: unknown[] = [];
  for (let i = 0; i < PRODUCTS; i++) {
    const n = String(i).padStart(3, '0');
    ops.push({ op: 'set', path: `products/p${n}`, data: { name: `Producto ${n}`, barcode: `7791000000${n}`, price: 1000, cost: 600, stock: 10, category: i % 2 ? 'Almacén' : 'Bebidas' } });
  }
  ops.push({ op: 'set', path: 'promos/k1', data: { name: 'Producto 000 + Producto 001', list: 2000, price: 1800, cost: 1200, validUntil: '', active: true, components: [{ productId: 'p000', qty: 1 }, { productId: 'p001', qty: 1 }] } });
  expect(await sendOp(server, { op: 'batch', ops })).toBe(200);
  phone = await startPhone();
  page = await openPage(phone.browser, `http://${phone.hostIp}:${server.port}/#vender`, { ...phoneOptions, viewport: VIEW });
  await joinDevice(page, server.baseURL, 'Ana');
  await startShift(page);
  await expect(page.getByRole('heading', { name: 'Catálogo', level: 1 })).toBeVisible();
});

test.afterAll(async () => {
  await phone?.close();
  await stopServer(server);
});

test('a long catalog is drawn a window at a time and scrolls to its last tile', async () => {
  await expect(tile('Producto 000')).toBeVisible();
  expect(await tiles().count()).toBeLessThan(80);
  await page.locator('main').evaluate((el) => el.scrollTo(0, el.scrollHeight));
  await expect(tile('Producto 399')).toBeVisible();
  expect(await tiles().count()).toBeLessThan(80);
  await page.locator('main').evaluate((el) => el.scrollTo(0, 0));
});

test('three taps of one tile show "3 ítems" with the total on the floating button, above the bottom bar', async () => {
  await expect(cartButton()).toHaveCount(0);
  for (let i = 0; i < 3; i++) await tile('Producto 002').tap();
  await expect(cartButton()).toContainText('3 ítems');
  await expect(cartButton()).toContainText('$ 3.000');
  await inView(cartButton());
  // The scan box does not take the focus by itself: no keyboard pops up over the tiles.
  await expect(page.getByRole('textbox', { name: 'Lector de código de barras' })).not.toBeFocused();
});

test('the cart opens full screen, keeps its lines across a reload and closes', async () => {
  await page.getByRole('region', { name: 'Combos activos' }).getByRole('button').tap();
  await expect(cartButton()).toContainText('4 ítems');
  await expect(cartButton()).toContainText('$ 4.800');
  await page.reload();
  await expect(cartButton()).toContainText('4 ítems');
  await cartButton().tap();
  await expect(sheet()).toBeVisible();
  const box = await sheet().boundingBox();
  expect(box).toEqual({ x: 0, y: 0, width: VIEW.width, height: VIEW.height });
  await expect(sheet().getByRole('listitem')).toHaveCount(2);
  await sheet().getByRole('listitem', { name: 'Producto 002' }).getByRole('button', { name: 'Menos' }).tap();
  await expect(sheet().getByTestId('catalog-total')).toHaveText('$ 3.800');
  await sheet().getByRole('button', { name: 'Cerrar el carrito' }).tap();
  await expect(sheet()).toHaveCount(0);
  await expect(cartButton()).toContainText('3 ítems');
});

test('the payment refuses a short or unreadable amount, then sells; the cart closes and the ticket opens', async () => {
  await cartButton().tap();
  await sheet().getByRole('button', { name: 'Cobrar' }).tap();
  const pay = page.getByRole('dialog', { name: 'Cobrar' });
  const confirm = pay.getByRole('button', { name: 'Confirmar venta' });
  for (const typed of ['abc', '3000', '-5000']) {
    await pay.getByLabel('Monto recibido').fill(typed);
    await expect(pay.getByRole('group', { name: 'Falta' })).toBeVisible();
    await expect(confirm).toBeDisabled();
  }
  await pay.getByRole('button', { name: '$ 5.000', exact: true }).tap();
  await expect(pay.getByRole('group', { name: 'Vuelto' })).toContainText('$ 1.200');
  await confirm.scrollIntoViewIfNeeded();
  await confirm.tap();
  await expect(pay).toHaveCount(0);
  await expect(sheet()).toHaveCount(0);
  const ticket = page.getByRole('dialog', { name: 'Venta registrada' });
  await expect(ticket.getByTestId('receipt')).toContainText('TOTAL$ 3.800');
  await expect(ticket.getByTestId('receipt')).toContainText('Vuelto$ 1.200');
  await ticket.getByRole('button', { name: 'Nueva venta' }).tap();
  await expect(cartButton()).toHaveCount(0);
  await expect(tile('Producto 002')).toContainText('Stock 8');
  await expect(tile('Producto 000')).toContainText('Stock 9');

  // The sale was charged: a reload does not bring it back.
  await page.reload();
  await expect(tile('Producto 000')).toBeVisible();
  await expect(cartButton()).toHaveCount(0);
});
