// The fast counter against the real server: scanning (Enter, quantity prefix,
// a reader's burst without Enter), cash with change, split and credit, the sale
// seen live from another window, and expired products refused.
import type { Browser, Page } from '@playwright/test';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { pageScript } from './pageScripts';
import { contextOptions, openPage, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

let server: RunningServer;
let pc: Page;

function localDay(offsetDays: number): string {
  const d = new Date();
  d.setDate(d.getDate() + offsetDays);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

const PRODUCTS = [
  { id: 'gall', name: 'Galletitas Dulces', barcode: '77900010', price: 1200, stock: 10, expiry: '' },
  { id: 'yerba', name: 'Yerba Mate', barcode: '7790001000019', price: 2500, stock: 20, expiry: '' },
  { id: 'queso', name: 'Queso Cremoso', barcode: '7790003000017', price: 5000, stock: 5, expiry: '' },
  { id: 'leche', name: 'Leche Vencida', barcode: '7790002000018', price: 900, stock: 5, expiry: localDay(-1) },
  { id: 'pan', name: 'Pan del Día', barcode: '7790004000016', price: 800, stock: 5, expiry: localDay(0) },
];

async function post(body: unknown): Promise<void> {
  expect(await sendOp(server, body)).toBe(200);
}

const scanBox = () => pc.getByRole('textbox', { name: 'Escanear producto' });
const cartLine = (page: Page, name: string) => page.getByRole('region', { name: 'Venta' }).getByRole('listitem', { name });
const mode = (name: string) => pc.getByRole('group', { name: 'Medio de pago' }).getByRole('button', { name });
const charge = () => pc.getByRole('button', { name: /^Cobrar/ });

async function scan(text: string): Promise<void> {
  await scanBox().fill(text);
  await scanBox().press('Enter');
}

/** The stored sales, read through a data connection of its own. */
async function storedSales(page: Page): Promise<{ total: number; received: number; change: number; payments: unknown[] }[]> {
  await page.addScriptTag({ content: await pageScript('./pageData.ts') });
  return page.evaluate(async () => {
    const store = await window.norviData.connectServer();
    return new Promise((resolve) => {
      store.collection<{ total: number; received: number; change: number; payments: unknown[] }>('sales').onSnapshot((snap) => {
        resolve(snap.docs.map((d) => d.data()!));
      });
    });
  });
}

/**
 * Types a code as a keyboard-wedge reader does: one change of the box per key,
 * all within a few milliseconds, and no Enter. The key events are made up front,
 * so their time stamps are a reader's however long the page takes over each one.
 */
async function readerTypes(page: Page, code: string): Promise<void> {
  await page.getByRole('textbox', { name: 'Escanear producto' }).evaluate((box: HTMLInputElement, text) => {
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set;
    const keys = [...text].map(() => new Event('input', { bubbles: true }));
    keys.forEach((key, i) => {
      setValue?.call(box, text.slice(0, i + 1));
      box.dispatchEvent(key);
    });
  }, code);
}

/** Starts the shift in a window, closing the greeting and the tour when they show up. */
async function startAnyShift(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Iniciar turno' }).click();
  const greet = page.getByRole('dialog', { name: 'Apertura del día' }).getByRole('button', { name: 'Abrir la caja' });
  const tourEnd = page.getByRole('dialog', { name: 'Tutorial de ayuda' }).getByRole('button', { name: 'Omitir tutorial' });
  const box = page.getByRole('textbox', { name: 'Escanear producto' });
  for (;;) {
    await expect(greet.or(tourEnd).or(box).first()).toBeVisible();
    if (await greet.isVisible()) await greet.click();
    else if (await tourEnd.isVisible()) await tourEnd.click();
    else break;
  }
}

async function openCounter(browser: Browser): Promise<Page> {
  return openPage(browser, `${server.baseURL}/#caja`, { ...contextOptions, viewport: { width: 1280, height: 900 } });
}

test.beforeAll(async () => {
  server = await startServer();
  for (const { id, ...data } of PRODUCTS) await post({ op: 'set', path: `products/${id}`, data: { ...data, cost: 0, category: 'Almacén' } });
  await post({ op: 'set', path: 'customers/ana', data: { name: 'Ana', phone: '', limit: 1000, note: '' } });
});

test.afterAll(async () => {
  await stopServer(server);
});

test('a cash sale of 3700 paid with 5000 gives 1300 of change and stores both', async ({ browser }) => {
  pc = await openCounter(browser);
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await startShift(pc);
  if (!(await scanBox().isVisible())) await pc.getByRole('button', { name: 'Caja', exact: true }).click();
  await expect(scanBox()).toBeFocused();

  await scan('77900010');
  await scan('7790001000019');
  await expect(cartLine(pc, 'Galletitas Dulces')).toBeVisible();
  await expect(charge()).toHaveText('Cobrar $ 3.700');
  const quick = pc.getByRole('region', { name: 'Cobro' }).getByRole('button', { name: /^(Exacto|\$ [\d.]+)$/ });
  await expect(quick).toHaveText(['Exacto', '$ 4.000', '$ 5.000', '$ 10.000', '$ 20.000']);

  await pc.getByRole('button', { name: '$ 5.000', exact: true }).click();
  await expect(pc.getByLabel('Vuelto')).toHaveText(/VUELTO\s*\$\s1\.300/);
  await charge().click();

  const done = pc.getByRole('region', { name: 'Venta registrada' });
  await expect(done).toContainText('Venta registrada · $ 3.700');
  await expect(done).toContainText('Entregá de vuelto');
  await expect(done).toContainText('$ 1.300');
  await expect(cartLine(pc, 'Galletitas Dulces')).toHaveCount(0);

  await done.getByRole('button', { name: 'Ver / imprimir ticket' }).click();
  const ticket = pc.getByRole('dialog', { name: 'Venta registrada' });
  await expect(ticket.getByTestId('receipt')).toContainText('Recibido$ 5.000');
  await expect(ticket.getByRole('button', { name: 'Nueva venta' })).toBeFocused();
  await ticket.getByRole('button', { name: 'Nueva venta' }).click();
  await expect(scanBox()).toBeFocused();

  await expect.poll(async () => (await storedSales(pc)).map((s) => [s.total, s.received, s.change])).toEqual([[3700, 5000, 1300]]);
});

test('a quantity prefix adds that many; unknown codes and words say so; a manual line adds its amount', async () => {
  await scan('3*7790001000019');
  await expect(cartLine(pc, 'Yerba Mate')).toContainText('3');
  await expect(charge()).toHaveText('Cobrar $ 7.500');

  const cases: [string, string][] = [
    ['87654321', 'Código no registrado: 87654321 (cargalo en Inventario o usá “Sin código”)'],
    ['zzzz', 'No encontré “zzzz”'],
  ];
  for (const [text, message] of cases) {
    await scan(text);
    await expect(pc.getByText(message)).toBeVisible();
  }

  // A line without a code: no stock involved, just its price times its quantity.
  await pc.getByRole('button', { name: 'Producto sin código' }).click();
  const manual = pc.getByRole('dialog', { name: 'Producto sin código' });
  await expect(manual.getByLabel('Descripción (opcional)')).toBeFocused();
  await manual.getByLabel('Precio ($)').fill('500');
  await manual.getByLabel('Cantidad').fill('2');
  await manual.getByLabel('Cantidad').press('Enter');
  await expect(manual).toHaveCount(0);
  await expect(cartLine(pc, 'Varios')).toBeVisible();
  await expect(charge()).toHaveText('Cobrar $ 8.500');
  await expect(scanBox()).toBeFocused();

  await pc.getByRole('button', { name: 'Cancelar venta' }).click();
  await expect(pc.getByText('Escaneá un producto para empezar la venta')).toBeVisible();
});

test('Enter in the empty box moves to the cash field, and Enter there charges', async () => {
  await scan('77900010');
  await scanBox().press('Enter');
  const cash = pc.getByLabel('Paga con ($)');
  await expect(cash).toBeFocused();
  await cash.press('Enter');
  const done = pc.getByRole('region', { name: 'Venta registrada' });
  await expect(done).toContainText('Venta registrada · $ 1.200');
  await expect(done).not.toContainText('Entregá de vuelto');
  await expect(scanBox()).toBeFocused();
});

test('a reader’s fast burst is added without Enter; the same digits typed slowly wait', async () => {
  await readerTypes(pc, '7790003000017');
  await expect(cartLine(pc, 'Queso Cremoso')).toBeVisible();
  await expect(scanBox()).toHaveValue('');

  await scanBox().pressSequentially('7790003000017', { delay: 150 });
  await pc.waitForTimeout(500); // well past the automatic submit's wait
  await expect(scanBox()).toHaveValue('7790003000017');
  await expect(charge()).toHaveText('Cobrar $ 5.000');
  await scanBox().press('Enter');
  await expect(charge()).toHaveText('Cobrar $ 10.000');
  // Stock 5 with 2 in the sale: the card shows what will be left.
  const last = pc.getByRole('region', { name: 'Último escaneado' });
  await expect(last).toContainText('Último escaneado · 2 en el ticket');
  await expect(last).toContainText('Stock 3');
  await pc.getByRole('button', { name: 'Cancelar venta' }).click();
});

test('a split sale adds up before it charges; credit over the limit stays disabled', async () => {
  await scan('7790003000017');
  await mode('Dividido').click();
  await pc.getByLabel('Efectivo').fill('2000');
  await expect(pc.getByText('Falta asignar $ 3.000')).toBeVisible();
  await expect(pc.getByLabel('Paga con ($) · parte en efectivo $ 2.000')).toBeVisible();
  await expect(charge()).toBeDisabled();
  await pc.getByLabel('QR').fill('3000');
  await expect(pc.getByText('Listo: el reparto cubre el total')).toBeVisible();
  await charge().click();
  await expect(pc.getByRole('region', { name: 'Venta registrada' })).toContainText('Efectivo $ 2.000 + QR $ 3.000');

  await scan('7790001000019');
  await mode('Fiado').click();
  await pc.getByLabel('Fiado a nombre de').selectOption({ label: 'Ana' });
  await expect(pc.getByText('Pasa el límite: debe $ 0 y el límite es $ 1.000. Cobrale algo antes de fiar.')).toBeVisible();
  await expect(charge()).toBeDisabled();
  await pc.getByRole('button', { name: 'Cancelar venta' }).click();
});

test('a sale shows live in another window with the stock down; expired products are refused', async ({ browser }) => {
  const other = await openCounter(browser);
  await expect(other.getByText('Hola, Marta')).toBeVisible();
  await startAnyShift(other);
  const otherBox = other.getByRole('textbox', { name: 'Escanear producto' });
  await otherBox.fill('Queso');
  await expect(other.getByRole('list', { name: 'Sugerencias' })).toContainText('stock 4');

  await scan('7790003000017');
  await mode('Efectivo').click(); // "Cancelar venta" kept the credit mode of the sale before
  await charge().click();
  await expect(pc.getByRole('region', { name: 'Venta registrada' })).toContainText('Venta registrada · $ 5.000');
  // The customer picked for the credit sale before stays out of this cash one.
  await expect(pc.getByRole('region', { name: 'Venta registrada' })).not.toContainText('Fiado a');
  await expect(other.getByRole('list', { name: 'Sugerencias' })).toContainText('stock 3');
  await other.context().close();

  // Today's sales so far: 3700 + 1200 + 5000 + 5000.
  await post({ op: 'update', path: 'shop/settings', data: { dailyGoal: 10000 } });
  const goal = pc.getByRole('region', { name: 'Meta del día' });
  await expect(goal).toContainText('$ 14.900 / $ 10.000');
  await expect(goal).toContainText('¡Meta cumplida! $ 4.900 por encima.');

  await scan('7790002000018');
  await expect(pc.getByText('Leche Vencida está VENCIDO — no se puede vender')).toBeVisible();
  await expect(cartLine(pc, 'Leche Vencida')).toHaveCount(0);
  await scan('7790004000016');
  await expect(cartLine(pc, 'Pan del Día')).toBeVisible();
});
