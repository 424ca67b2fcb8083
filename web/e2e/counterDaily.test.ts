// The counter as a new shop lives it on the PC (1366×768), against the real
// server: the first shift opens on the counter with the greeting alone; the sale
// in progress survives a reload but a charged one never comes back, not even
// in another window; a reader's burst lands in the cart wherever the focus was
// left; weights by a decimal prefix; bad input is refused with its reason and
// writes nothing; "Cancelar venta" can be undone; Back and Forward move
// between pages.
import type { Browser, BrowserContext, Page } from '@playwright/test';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { journalDoc, journalOps, journalWrites } from './journal';
import { contextOptions, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

let server: RunningServer;
let context: BrowserContext;
let pc: Page;

const PC = { ...contextOptions, viewport: { width: 1366, height: 768 } };

const PRODUCTS = [
  { id: 'yerba', name: 'Yerba Mate 1kg', barcode: '7790001000019', price: 2500, stock: 20 },
  { id: 'queso', name: 'Queso Cremoso', barcode: '7790003000017', price: 1500, stock: 10 },
  { id: 'pan', name: 'Pan Francés', barcode: '7790004000016', price: 1000, stock: 10 },
];

async function post(body: unknown): Promise<void> {
  expect(await sendOp(server, body)).toBe(200);
}

const scanBox = (page: Page) => page.getByRole('textbox', { name: 'Escanear producto' });
const cartLines = (page: Page) => page.getByRole('region', { name: 'Venta' }).getByRole('listitem');
const cartLine = (page: Page, name: string) => cartLines(page).filter({ hasText: name });
const mode = (page: Page, name: string) => page.getByRole('group', { name: 'Medio de pago' }).getByRole('button', { name });
const charge = (page: Page) => page.getByRole('button', { name: /^Cobrar/ });

async function scan(page: Page, text: string): Promise<void> {
  await scanBox(page).fill(text);
  await scanBox(page).press('Enter');
}

/** Counts the clicks a button gets from now on, in the page. */
async function countClicks(page: Page, name: string): Promise<() => Promise<number>> {
  const button = page.getByRole('button', { name, exact: true });
  await button.evaluate((el) => {
    (el as HTMLElement & { clicks?: number }).clicks = 0;
    el.addEventListener('click', () => ((el as HTMLElement & { clicks: number }).clicks += 1));
  });
  return () => button.evaluate((el) => (el as HTMLElement & { clicks: number }).clicks);
}

/** The tab id under which this page keeps its sale in progress. */
const tabId = (page: Page) => page.evaluate(() => sessionStorage.getItem('norvi:caja:pestana'));

async function newPage(browserContext: BrowserContext, url = `${server.baseURL}/`): Promise<Page> {
  const page = await browserContext.newPage();
  await page.goto(url);
  return page;
}

/** A new window of the same person: its own shift start and the day's greeting, then the counter. */
async function intoCounter(page: Page): Promise<void> {
  await startShift(page);
  await expect(scanBox(page)).toBeVisible();
}

test.beforeAll(async ({ browser }: { browser: Browser }) => {
  server = await startServer();
  for (const { id, ...data } of PRODUCTS) await post({ op: 'set', path: `products/${id}`, data: { ...data, cost: 500, category: 'Almacén' } });
  context = await browser.newContext(PC);
});

test.afterAll(async () => {
  await context.close();
  await stopServer(server);
});

test('the first shift opens on the counter with the greeting alone', async () => {
  pc = await newPage(context);
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await pc.getByRole('button', { name: 'Iniciar turno' }).click();
  await expect(pc.getByRole('dialog')).toHaveCount(1);
  await pc.getByRole('dialog', { name: 'Apertura del día' }).getByRole('button', { name: 'Abrir la caja' }).click();
  await pc.getByRole('dialog', { name: 'Tutorial de ayuda' }).getByRole('button', { name: 'Omitir tutorial' }).click();
  await expect(pc.getByRole('dialog')).toHaveCount(0);
  await expect(pc.getByRole('heading', { name: 'Caja', level: 1 })).toBeVisible();
  await expect(scanBox(pc)).toBeFocused();
});

test('a reload keeps the cart and the payment mode; a charged sale never comes back', async () => {
  await scan(pc, '7790001000019');
  await scan(pc, '2*7790003000017');
  await mode(pc, 'Transferencia').click();
  await expect(pc.getByText('Confirmá cuando el pago esté acreditado.')).toBeVisible();
  await pc.reload();
  await expect(cartLine(pc, 'Yerba Mate 1kg')).toBeVisible();
  await expect(cartLine(pc, 'Queso Cremoso')).toContainText('2');
  await expect(mode(pc, 'Transferencia')).toHaveAttribute('aria-pressed', 'true');
  await expect(charge(pc)).toHaveText('Cobrar $ 5.500');

  await charge(pc).click();
  await expect(pc.getByRole('region', { name: 'Venta registrada' })).toContainText('Venta registrada · $ 5.500');
  await pc.reload();
  await expect(pc.getByText('Escaneá un producto para empezar la venta')).toBeVisible();
  await expect(mode(pc, 'Efectivo')).toHaveAttribute('aria-pressed', 'true');
  await expect.poll(async () => (await journalWrites(server.dataDir, 'sales')).length).toBe(1);
});

test('a closed window’s sale moves to the next window; charged there, it does not come back to the first', async () => {
  await scan(pc, '7790004000016');
  const firstTab = await tabId(pc);
  await pc.close({ runBeforeUnload: true }); // the browser closed with a sale on the counter

  const second = await newPage(context);
  await intoCounter(second);
  await expect(cartLine(second, 'Pan Francés')).toBeVisible();
  await charge(second).click();
  await expect(second.getByRole('region', { name: 'Venta registrada' })).toContainText('$ 1.000');

  // The first window comes back (its tab restored, with its own id): nothing to charge twice.
  await context.addInitScript((id) => {
    if (id && !sessionStorage.getItem('norvi:caja:pestana')) sessionStorage.setItem('norvi:caja:pestana', id);
  }, firstTab);
  pc = await newPage(context);
  await intoCounter(pc);
  expect(await tabId(pc)).toBe(firstTab);
  await expect(pc.getByText('Escaneá un producto para empezar la venta')).toBeVisible();
  await second.close();
  await expect.poll(async () => (await journalWrites(server.dataDir, 'sales')).length).toBe(2);
});

test('a reader’s burst after clicking a button lands in the cart and presses nothing', async () => {
  await scan(pc, '7790001000019');
  await mode(pc, 'Transferencia').click();
  const transferClicks = await countClicks(pc, 'Transferencia');
  await expect(mode(pc, 'Transferencia')).toBeFocused();
  await pc.keyboard.type('7790004000016\n'); // a keyboard-wedge reader: digits and Enter, quickly
  await expect(cartLine(pc, 'Pan Francés')).toBeVisible();
  expect(await transferClicks()).toBe(0);

  // On a line's "Agregar uno", Enter would add one more: a burst must not.
  await cartLine(pc, 'Pan Francés').getByRole('button', { name: 'Agregar uno' }).click();
  await expect(cartLine(pc, 'Pan Francés').getByLabel('Cantidad')).toHaveText('2');
  await pc.keyboard.type('7790003000017\n');
  await expect(cartLine(pc, 'Queso Cremoso')).toBeVisible();
  await expect(cartLine(pc, 'Pan Francés').getByLabel('Cantidad')).toHaveText('2');
  await expect(scanBox(pc)).toHaveValue('');
});

test('"Cancelar venta" empties the cart and "Deshacer" brings it back', async () => {
  await expect(cartLines(pc)).toHaveCount(3);
  await pc.getByRole('button', { name: 'Cancelar venta' }).click();
  await expect(pc.getByText('Escaneá un producto para empezar la venta')).toBeVisible();
  await expect(pc.getByRole('status').filter({ hasText: 'Venta cancelada' })).toBeVisible();
  await pc.getByRole('button', { name: 'Deshacer' }).click();
  await expect(cartLines(pc)).toHaveCount(3);
  await expect(mode(pc, 'Transferencia')).toHaveAttribute('aria-pressed', 'true');
  await pc.getByRole('button', { name: 'Cancelar venta' }).click();
  await scan(pc, '7790001000019'); // a new sale: the cancelled one is gone
  await expect(pc.getByRole('button', { name: 'Deshacer' })).toHaveCount(0);
  await expect(cartLines(pc)).toHaveCount(1);
  await pc.getByRole('button', { name: 'Cancelar venta' }).click();
});

test('half a unit by a decimal prefix sells half the price and half the stock', async () => {
  await mode(pc, 'Efectivo').click();
  for (const text of ['0,5*7790003000017', '1.5*pan']) await scan(pc, text);
  await expect(cartLine(pc, 'Queso Cremoso').getByLabel('Cantidad')).toHaveText('0,5');
  await expect(cartLine(pc, 'Queso Cremoso')).toContainText('$ 750');
  await expect(cartLine(pc, 'Pan Francés').getByLabel('Cantidad')).toHaveText('1,5');
  await expect(pc.getByText('2 artículos', { exact: true })).toBeVisible();
  await expect(charge(pc)).toHaveText('Cobrar $ 2.250');
  await charge(pc).click();
  await expect(pc.getByRole('region', { name: 'Venta registrada' })).toContainText('$ 2.250');
  await expect
    .poll(async () => (await journalWrites(server.dataDir, 'sales')).at(-1)?.data)
    .toMatchObject({ total: 2250, items: [{ name: 'Queso Cremoso', qty: 0.5, price: 1500 }, { name: 'Pan Francés', qty: 1.5 }] });
  // Queso: 10 − 2 (first sale) − 0,5.
  await expect
    .poll(async () => (await journalDoc(server.dataDir, 'products/queso'))?.stock)
    .toBe(7.5);
});

test('bad input at the counter says why and writes nothing', async () => {
  const before = (await journalOps(server.dataDir)).length;
  const flash = pc.getByTestId('scan-flash');
  const cases: [string, string][] = [
    ['0*7790003000017', 'La cantidad tiene que ser mayor que 0 (por ejemplo 2*código o 0,5*código)'],
    ['-2*7790003000017', 'La cantidad no puede ser negativa (por ejemplo 2*código o 0,5*código)'],
    ['1000*7790003000017', 'Hasta 999 unidades por vez'],
    ['20*7790003000017', 'Sin stock suficiente: Queso Cremoso'],
  ];
  for (const [text, message] of cases) {
    await scan(pc, text);
    await expect(flash).toHaveText(message);
  }

  // A megabyte pasted into the scan box: the box keeps a code's worth, the message echoes a few letters.
  await scanBox(pc).focus();
  await pc.keyboard.insertText('y'.repeat(1_000_000));
  expect((await scanBox(pc).inputValue()).length).toBeLessThanOrEqual(100);
  await scanBox(pc).press('Enter');
  await expect(flash).toHaveText(/^No encontré “y{39}…”$/);
  expect(await pc.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(1366);

  // A manual line of eleven digits: the price field says so and nothing is added.
  await pc.getByRole('button', { name: 'Producto sin código' }).click();
  const manual = pc.getByRole('dialog', { name: 'Producto sin código' });
  await manual.getByLabel('Precio ($)').fill('99999999999');
  await expect(manual.getByRole('alert')).toHaveText('El precio no puede pasar de $ 99.999.999');
  await manual.getByLabel('Precio ($)').press('Enter');
  await manual.getByRole('button', { name: 'Agregar a la venta' }).click();
  await expect(manual).toBeVisible();
  await manual.getByLabel('Precio ($)').fill('800');
  await manual.getByLabel('Cantidad').fill('0');
  await expect(manual.getByRole('alert')).toHaveText('La cantidad tiene que ser mayor que 0');
  await manual.getByRole('button', { name: 'Cancelar' }).click();
  await expect(cartLines(pc)).toHaveCount(0);

  await pc.waitForTimeout(500); // a write would have reached the server by now
  expect((await journalOps(server.dataDir)).length).toBe(before);
});

test('Back and Forward move between pages; "#catalogo" stays the public catalog', async () => {
  await pc.getByRole('button', { name: 'Inventario' }).click();
  await expect(pc).toHaveURL(/#inventario$/);
  await pc.getByRole('button', { name: 'Fiado' }).click();
  await pc.goBack();
  await expect(pc.getByRole('heading', { name: 'Inventario', level: 1 })).toBeVisible();
  await pc.goBack();
  await expect(pc.getByRole('heading', { name: 'Caja', level: 1 })).toBeVisible();
  await pc.goForward();
  await expect(pc.getByRole('heading', { name: 'Inventario', level: 1 })).toBeVisible();
  await expect(pc.getByRole('button', { name: 'Inventario' })).toHaveAttribute('aria-current', 'page');

  const catalog = await newPage(context, `${server.baseURL}/#catalogo`);
  await expect(catalog.getByText(/^Lista de precios · \d+ productos$/)).toBeVisible();
  await catalog.close();
});
