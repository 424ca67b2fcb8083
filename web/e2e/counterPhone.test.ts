// The counter and the products list on an employee's phone (390×844, touch, a
// browser in a network namespace of its own), against the real server: names
// on lines of their own, the total and "Cobrar" always in view, the change to
// hand over in view after charging, the sale kept across a reload, a reader's
// burst after tapping a button, one scroll for the products list, and Back.
import type { Locator, Page } from '@playwright/test';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { startPhone, type PhoneNetwork } from './phoneNetwork';
import { expectInView, joinDevice, openPage, phoneOptions, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

let server: RunningServer;
let phone: PhoneNetwork;
let page: Page;

const VIEW = { width: 390, height: 844 };
const NAMES = ['Coca Cola Zero 2,25 L retornable', 'Galletitas de Agua Sin Sal 3 x 100 g', 'Queso Cremoso por kilo', 'Pan Francés'];

const scanBox = () => page.getByRole('textbox', { name: 'Escanear producto' });
const cartLine = (name: string) => page.getByRole('region', { name: 'Venta' }).getByRole('listitem').filter({ hasText: name });
const charge = () => page.getByRole('button', { name: /^Cobrar/ });
const total = () => page.getByTestId('counter-total').filter({ visible: true });

async function scan(text: string): Promise<void> {
  await scanBox().fill(text);
  await scanBox().press('Enter');
}

/** The element's box lies whole inside the screen, above the bottom bar of pages. */
const inView = (locator: Locator) => expectInView(page, locator, VIEW.width);

test.beforeAll(async () => {
  // A phone's network namespace and its first approval are slow on a loaded machine.
  test.setTimeout(90_000);
  server = await startServer();
  const products = NAMES.map((name, i) => ({ op: 'set', path: `products/c${i}`, data: { name, barcode: `77900010000${i}0`, price: 1000 + 350 * i, cost: 500, stock: 20, category: 'Almacén' } }));
  for (let i = 0; i < 30; i++) {
    const n = String(i).padStart(2, '0');
    products.push({ op: 'set', path: `products/z${n}`, data: { name: `Zapallo ${n}`, barcode: `7791000000${n}`, price: 900, cost: 400, stock: 5, category: 'Verdulería' } });
  }
  expect(await sendOp(server, { op: 'batch', ops: products })).toBe(200);
  phone = await startPhone();
  page = await openPage(phone.browser, `http://${phone.hostIp}:${server.port}/`, { ...phoneOptions, viewport: VIEW });
  await joinDevice(page, server.baseURL, 'Ana');
  await startShift(page);
  await expect(page.getByRole('heading', { name: 'Caja', level: 1 })).toBeVisible();
});

test.afterAll(async () => {
  await phone?.close();
  await stopServer(server);
});

test('the scan box’s placeholder is read whole', async () => {
  const fits = await scanBox().evaluate((input: HTMLInputElement) => {
    const style = getComputedStyle(input, '::placeholder');
    const context = document.createElement('canvas').getContext('2d')!;
    context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const inner = input.clientWidth - parseFloat(getComputedStyle(input).paddingLeft) - parseFloat(getComputedStyle(input).paddingRight);
    return context.measureText(input.placeholder).width <= inner;
  });
  expect(fits).toBe(true);
});

test('with four lines in the cart each name has its line, and the total and "Cobrar" stay in view', async () => {
  for (const [i] of NAMES.entries()) await scan(`77900010000${i}0`);
  await expect(charge()).toHaveText('Cobrar $ 6.100');
  for (const name of NAMES) {
    const shown = cartLine(name).getByTestId('line-name');
    await shown.scrollIntoViewIfNeeded();
    await expect(shown).toHaveText(name);
    const whole = await shown.evaluate((el) => el.scrollWidth <= el.clientWidth && el.scrollHeight <= el.clientHeight && el.clientWidth > 250);
    expect(whole).toBe(true);
    await inView(total());
    await inView(charge());
  }
  await expect(total()).toHaveText('$ 6.100');
});

test('a reload keeps the cart and the payment mode', async () => {
  await page.getByRole('group', { name: 'Medio de pago' }).getByRole('button', { name: 'Transferencia' }).tap();
  await page.reload();
  await expect(cartLine(NAMES[0]!)).toBeVisible();
  await expect(page.getByRole('region', { name: 'Venta' }).getByRole('listitem')).toHaveCount(4);
  await expect(page.getByRole('button', { name: 'Transferencia' })).toHaveAttribute('aria-pressed', 'true');
});

test('a reader’s burst after tapping a payment button lands in the cart', async () => {
  await page.getByRole('button', { name: 'Efectivo' }).tap();
  await page.keyboard.type('7790001000030\n');
  await expect(cartLine('Pan Francés').getByLabel('Cantidad')).toHaveText('2');
  await expect(page.getByRole('button', { name: 'Efectivo' })).toHaveAttribute('aria-pressed', 'true');
});

test('after "Cobrar" the change to hand over is what the cashier sees', async () => {
  await page.getByRole('button', { name: '$ 10.000', exact: true }).tap();
  await charge().tap();
  const done = page.getByRole('region', { name: 'Venta registrada' });
  await expect(done).toContainText('Entregá de vuelto');
  await expect(done).toContainText('$ 1.850'); // 10.000 − 8.150
  await expect.poll(async () => (await done.boundingBox())?.y ?? -1).toBeGreaterThanOrEqual(0);
  await inView(done.getByText('Entregá de vuelto'));
  await inView(done.getByText('$ 1.850', { exact: true }));
});

test('the products list scrolls with the page, and its last card ends above the bottom bar', async () => {
  await page.getByRole('button', { name: 'Inventario' }).tap();
  const list = page.getByTestId('product-list');
  await expect(list).toContainText('Coca Cola Zero');
  const ownScroll = await list.evaluate((el) => getComputedStyle(el).overflowY !== 'visible' || el.scrollHeight > el.clientHeight + 1);
  expect(ownScroll).toBe(false);
  await page.locator('main').evaluate((el) => el.scrollTo(0, el.scrollHeight));
  const last = list.getByRole('listitem').filter({ hasText: 'Zapallo 29' });
  await expect(last).toBeVisible();
  await inView(last);
});

test('Back returns to the previous page', async () => {
  await page.goBack();
  await expect(page.getByRole('heading', { name: 'Caja', level: 1 })).toBeVisible();
  await page.goForward();
  await expect(page.getByRole('heading', { name: 'Inventario', level: 1 })).toBeVisible();
});
