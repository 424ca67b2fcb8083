// Combos against the real server: a suggestion made into a combo shows on both
// counters, pausing takes it away, selling it lowers both products' stock as
// another window sees; the minimum margin refuses bad input and survives a
// reload; the catalog counter's tiles, scan box and cash payment.
import type { Browser, Page } from '@playwright/test';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { contextOptions, openPage, saveName, startShift } from './shellSteps';

// Two windows and many steps per test: a loaded machine needs more than the default 30 s.
test.describe.configure({ mode: 'serial', timeout: 60_000 });

let server: RunningServer;
let pc: Page;
let other: Page;

function localDay(offsetDays: number): string {
  const d = new Date();
  d.setDate(d.getDate() + offsetDays);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

const COMBO = 'Gaseosa Cola + Yogur Frutilla';
const PRODUCTS = [
  // The worked example: 1800 + 700, costs 1200 + 450.
  { id: 'cola', name: 'Gaseosa Cola', barcode: '7790001000019', price: 1800, cost: 1200, stock: 10, expiry: '', category: 'Bebidas' },
  { id: 'yogur', name: 'Yogur Frutilla', barcode: '7790002000018', price: 700, cost: 450, stock: 4, expiry: localDay(5), category: 'Lácteos' },
  { id: 'lactal', name: 'Pan Lactal', barcode: '7790003000017', price: 2000, cost: 1000, stock: 8, expiry: '', category: 'Panificados' },
  { id: 'gratis', name: 'Muestra Gratis', barcode: '7790004000016', price: 0, cost: 0, stock: 9, expiry: localDay(3), category: 'Varios' },
  { id: 'sin', name: 'Alfajor Agotado', barcode: '7790005000015', price: 900, cost: 500, stock: 0, expiry: '', category: 'Golosinas' },
];

async function post(body: unknown): Promise<void> {
  expect(await sendOp(server, body)).toBe(200);
}

async function openWindow(browser: Browser, page: string): Promise<Page> {
  return openPage(browser, `${server.baseURL}/#${page}`, { ...contextOptions, viewport: { width: 1280, height: 900 } });
}

/** Starts the shift in a window whose person is known, closing the greeting when it shows up. */
async function startAnyShift(page: Page, heading: string): Promise<void> {
  const hash = new URL(page.url()).hash;
  await page.getByRole('button', { name: 'Iniciar turno' }).click();
  const greet = page.getByRole('dialog', { name: 'Apertura del día' }).getByRole('button', { name: 'Abrir la caja' });
  const skip = page.getByRole('dialog', { name: 'Tutorial de ayuda' }).getByRole('button', { name: 'Omitir tutorial' });
  const title = page.getByRole('heading', { name: heading, level: 1 });
  for (;;) {
    await expect(greet.or(skip).or(title).first()).toBeVisible();
    if (await greet.isVisible()) await greet.click();
    else if (await skip.isVisible()) {
      // Skipping the tour leaves the counter: back to the page the window opened on.
      await skip.click();
      await page.evaluate((h) => (location.hash = h), hash);
    } else break;
  }
}

const escaped = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const card = () => pc.getByRole('article', { name: COMBO });
const comboButton = (page: Page) => page.getByRole('region', { name: 'Combos activos' }).getByRole('button', { name: new RegExp(escaped(COMBO)) });
const goTo = (page: Page, label: string) => page.getByRole('navigation', { name: 'Secciones' }).getByRole('button', { name: label, exact: true }).click();
const tile = (page: Page, name: string) => page.getByRole('list', { name: 'Productos' }).getByRole('button', { name: new RegExp(`^${escaped(name)}`) });
const cart = () => pc.getByRole('region', { name: 'Venta actual' });
const catalogScan = () => pc.getByRole('textbox', { name: 'Lector de código de barras' });

async function scan(text: string): Promise<void> {
  await catalogScan().fill(text);
  await catalogScan().press('Enter');
}

test.beforeAll(async () => {
  server = await startServer();
  await post({ op: 'batch', ops: PRODUCTS.map(({ id, ...data }) => ({ op: 'set', path: `products/${id}`, data })) });
});

test.afterAll(async () => {
  await stopServer(server);
});

test('a suggestion pairs the expiring product with a partner at the worked example’s figures', async ({ browser }) => {
  pc = await openWindow(browser, 'promos');
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await startShift(pc);
  await expect(pc.getByRole('heading', { name: 'Smart Promos', level: 1 })).toBeVisible();

  // One card only: the product priced 0 is left out, the one without stock is no partner.
  await expect(pc.getByRole('article')).toHaveCount(1);
  await expect(card()).toContainText('Yogur Frutilla vence en 5 días · 4 u. en stock (capital en riesgo $ 1.800).');
  await expect(card()).toContainText('Precio por separado$ 2.500');
  await expect(card()).toContainText('Precio del combo$ 1.880');
  await expect(card()).toContainText('Descuento: 25%');
  await expect(card()).toContainText('Máx. sin bajar del margen mínimo: 27%');
  await expect(card()).toContainText('Costo total$ 1.650');
  await expect(card()).toContainText('Ganancia$ 230');
  await expect(card()).toContainText('Margen14%');

  // The slider past the maximum stays at the maximum: 1825 up to 1830.
  await card().getByRole('slider', { name: 'Descuento' }).fill('27');
  await expect(card()).toContainText('Precio del combo$ 1.830');
  await card().getByRole('slider', { name: 'Descuento' }).fill('25');
  await expect(card()).toContainText('Precio del combo$ 1.880');
});

test('the minimum margin refuses bad input, saves a number after typing stops and comes back after a reload', async () => {
  const field = pc.getByLabel('Margen mínimo del combo');
  await expect(field).toHaveValue('10');
  const bad: [string, string][] = [
    ['abc', 'Escribí el margen con números (por ejemplo 10)'],
    ['-5', 'El margen mínimo va de 0 a 200 %'],
    ['250', 'El margen mínimo va de 0 a 200 %'],
  ];
  for (const [typed, message] of bad) {
    await field.fill(typed);
    await expect(pc.getByRole('alert')).toHaveText(message);
  }
  await pc.waitForTimeout(900); // past the save's wait: nothing was saved
  await expect(card()).toContainText('Máx. sin bajar del margen mínimo: 27%');

  // 15%: the floor is 1897,50 up to 1900, so at most 24% off.
  await field.fill('15');
  await expect(card()).toContainText('Máx. sin bajar del margen mínimo: 24%');
  await expect(card()).toContainText('Precio del combo$ 1.900');
  await pc.reload();
  await expect(pc.getByLabel('Margen mínimo del combo')).toHaveValue('15');

  // So high that the floor reaches the list: no discount, and the combo at the list price.
  await pc.getByLabel('Margen mínimo del combo').fill('60');
  await expect(card()).toContainText('Con el margen mínimo de 60% no hay lugar para descuento en este par.');
  await expect(card()).toContainText('Precio del combo$ 2.500');
  await expect(card().getByRole('slider')).toHaveCount(0);

  await pc.getByLabel('Margen mínimo del combo').fill('10');
  await expect(card()).toContainText('Precio del combo$ 1.880');
});

test('a combo created from a suggestion shows on both counters; paused, it disappears', async ({ browser }) => {
  await card().getByRole('button', { name: 'Crear combo y mostrarlo en caja' }).click();
  await expect(card().getByRole('button', { name: 'Ya hay un combo activo con este producto' })).toBeDisabled();
  const row = pc.getByRole('listitem', { name: COMBO });
  await expect(row).toContainText('$ 1.880 · ganancia $ 230 · -25%');

  other = await openWindow(browser, 'caja');
  await expect(other.getByText('Hola, Marta')).toBeVisible();
  await startAnyShift(other, 'Caja');
  await expect(comboButton(other)).toContainText('$ 1.880');
  await goTo(other, 'Catálogo');
  await expect(comboButton(other)).toContainText('$ 1.880$ 2.500');

  await row.getByRole('button', { name: 'Pausar' }).click();
  await expect(comboButton(other)).toHaveCount(0);
  await expect(card().getByRole('button', { name: 'Crear combo y mostrarlo en caja' })).toBeEnabled();
  await row.getByRole('button', { name: 'Activar' }).click();
  await expect(comboButton(other)).toBeVisible();
});

test('a combo sold on the catalog counter lowers both products’ stock, as another window sees', async () => {
  await goTo(pc, 'Catálogo');
  await comboButton(pc).click();
  await expect(cart().getByRole('listitem', { name: `🎁 ${COMBO}` })).toBeVisible();
  await expect(pc.getByTestId('catalog-total')).toHaveText('$ 1.880');

  await cart().getByRole('button', { name: 'Cobrar' }).click();
  const pay = pc.getByRole('dialog', { name: 'Cobrar' });
  await expect(pay.getByLabel('Monto recibido')).toBeFocused();
  await expect(pay.getByRole('button', { name: /^(Exacto|\$ [\d.]+)$/ })).toHaveText(['Exacto', '$ 2.000', '$ 5.000', '$ 10.000']);
  const confirm = pay.getByRole('button', { name: 'Confirmar venta' });
  await pay.getByLabel('Monto recibido').fill('1000');
  await expect(pay.getByRole('group', { name: 'Falta' })).toContainText('$ 880');
  await expect(confirm).toBeDisabled();
  await pay.getByLabel('Monto recibido').press('Enter'); // short: Enter does nothing
  await expect(pay).toBeVisible();
  await pay.getByLabel('Monto recibido').fill('abc');
  await expect(pay.getByRole('group', { name: 'Falta' })).toContainText('$ 1.880');
  await pay.getByRole('button', { name: '$ 5.000', exact: true }).click();
  await expect(pay.getByRole('group', { name: 'Vuelto' })).toContainText('$ 3.120');
  await confirm.click();

  const ticket = pc.getByRole('dialog', { name: 'Venta registrada' });
  await expect(ticket.getByTestId('receipt')).toContainText(`1 × 🎁 ${COMBO}`);
  await expect(ticket.getByTestId('receipt')).toContainText('Recibido$ 5.000');
  await expect(ticket.getByTestId('receipt')).toContainText('Vuelto$ 3.120');
  await ticket.getByRole('button', { name: 'Nueva venta' }).click();
  await expect(cart()).toContainText('Escaneá un producto para empezar');

  await expect(tile(other, 'Gaseosa Cola')).toContainText('Stock 9');
  await expect(tile(other, 'Yogur Frutilla')).toContainText('Stock 3');
});

test('a combo past its last day, or short of a component, is not offered', async () => {
  await post({
    op: 'batch',
    ops: [
      { op: 'set', path: 'promos/viejo', data: { name: 'Combo Viejo', list: 3800, price: 3500, cost: 2200, validUntil: localDay(-1), active: true, components: [{ productId: 'cola', qty: 1 }, { productId: 'lactal', qty: 1 }] } },
      { op: 'set', path: 'promos/grande', data: { name: 'Combo Grande', list: 3500, price: 3000, cost: 1800, validUntil: '', active: true, components: [{ productId: 'yogur', qty: 5 }] } },
      { op: 'set', path: 'promos/nuevo', data: { name: 'Combo Nuevo', list: 3800, price: 3500, cost: 2200, validUntil: localDay(1), active: true, components: [{ productId: 'cola', qty: 1 }, { productId: 'lactal', qty: 0 }] } },
    ],
  });
  const offered = other.getByRole('region', { name: 'Combos activos' }).getByRole('button');
  await expect(offered).toHaveCount(2);
  await expect(offered.filter({ hasText: COMBO })).toHaveCount(1);
  await expect(offered.filter({ hasText: 'Combo Nuevo' })).toHaveCount(1);
  await expect(pc.getByRole('region', { name: 'Combos activos' }).getByRole('button')).toHaveCount(2);
  // The one with a component of 0 units takes one unit of it.
  await pc.getByRole('region', { name: 'Combos activos' }).getByRole('button', { name: /Combo Nuevo/ }).click();
  await cart().getByRole('button', { name: 'Cobrar' }).click();
  await pc.getByRole('dialog', { name: 'Cobrar' }).getByRole('button', { name: 'Transferencia' }).click();
  await expect(pc.getByText('Confirmá cuando el pago por transferencia esté acreditado.')).toBeVisible();
  await pc.getByRole('button', { name: 'Confirmar venta' }).click();
  await pc.getByRole('dialog', { name: 'Venta registrada' }).getByRole('button', { name: 'Nueva venta' }).click();
  await expect(tile(other, 'Pan Lactal')).toContainText('Stock 7');

  await goTo(pc, 'Promos');
  await expect(pc.getByRole('listitem', { name: 'Combo Viejo' })).toContainText('Ya no se ofrece');
  await pc.getByRole('listitem', { name: 'Combo Viejo' }).getByRole('button', { name: 'Eliminar' }).click();
  await expect(pc.getByRole('listitem', { name: 'Combo Viejo' })).toHaveCount(0);
  await expect(pc.getByRole('listitem', { name: 'Combo Grande' })).toContainText('No se ofrece: falta stock de Yogur Frutilla.');
  await goTo(pc, 'Catálogo');
});

test('the catalog counter’s tiles, search, categories and scan box', async () => {
  await expect(tile(pc, 'Alfajor Agotado')).toBeDisabled();
  const search = pc.getByRole('searchbox', { name: 'Buscar producto' });
  await search.fill('lac'); // no accent folding: Lácteos stays out, Pan Lactal is in
  await expect(pc.getByRole('list', { name: 'Productos' }).getByRole('button')).toHaveText([/^Pan Lactal/]);
  await expect(pc.getByRole('region', { name: 'Combos activos' })).toHaveCount(0);
  await search.fill('lác');
  await expect(pc.getByRole('list', { name: 'Productos' }).getByRole('button')).toHaveText([/^Yogur Frutilla/]);
  await search.fill('zzz');
  await expect(pc.getByText('Sin resultados')).toBeVisible();
  await search.fill('');
  await pc.getByRole('group', { name: 'Categoría' }).getByRole('button', { name: 'Bebidas' }).click();
  await expect(pc.getByRole('list', { name: 'Productos' }).getByRole('button')).toHaveText([/^Gaseosa Cola/]);
  await pc.getByRole('group', { name: 'Categoría' }).getByRole('button', { name: 'Todas' }).click();

  await expect(catalogScan()).toBeFocused();
  const refused: [string, string][] = [
    ['abc', 'Código no encontrado: abc'],
    ['0,5*7790003000017', 'En Catálogo se vende por unidad (por ejemplo 3*código); para vender por peso usá Caja'],
    ['20*7790003000017', 'Sin stock suficiente: Pan Lactal'],
  ];
  for (const [text, message] of refused) {
    await scan(text);
    await expect(pc.getByText(message)).toBeVisible();
  }
  await expect(cart().getByRole('listitem')).toHaveCount(0);
  await scan('0*7790003000017'); // below 1 counts as 1
  await expect(cart().getByRole('listitem', { name: 'Pan Lactal' }).getByLabel('Cantidad')).toHaveText('1');
  await scan('2*pan lactal'); // a whole name, ignoring case
  await expect(cart().getByRole('listitem', { name: 'Pan Lactal' }).getByLabel('Cantidad')).toHaveText('3');
  await expect(pc.getByTestId('catalog-total')).toHaveText('$ 6.000');

  // A reload keeps the sale in progress.
  await pc.reload();
  await expect(cart().getByRole('listitem', { name: 'Pan Lactal' }).getByLabel('Cantidad')).toHaveText('3');
  await cart().getByRole('button', { name: 'Menos' }).click();
  await expect(pc.getByTestId('catalog-total')).toHaveText('$ 4.000');
  await cart().getByRole('button', { name: 'Cobrar' }).click();
  const pay = pc.getByRole('dialog', { name: 'Cobrar' });
  await expect(pay.getByRole('button', { name: /^(Exacto|\$ [\d.]+)$/ })).toHaveText(['Exacto', '$ 5.000', '$ 10.000', '$ 20.000']);
  await pay.getByRole('button', { name: 'Exacto' }).click();
  await pay.getByLabel('Monto recibido').press('Enter');
  await expect(pc.getByRole('dialog', { name: 'Venta registrada' })).toContainText('2 × Pan Lactal');
  await pc.getByRole('button', { name: 'Nueva venta' }).click();
  await expect(tile(other, 'Pan Lactal')).toContainText('Stock 5');
  await other.context().close();
});

test('the notice of promotion units run out: an administrator puts the regular price back or settles it for every window', async ({ browser }) => {
  await post({
    op: 'batch',
    ops: [
      { op: 'update', path: 'products/cola', data: { price: 1500, regularPrice: 1800, promoQty: 0, promoEnded: true } },
      { op: 'update', path: 'products/lactal', data: { regularPrice: 0, promoQty: 0, promoEnded: true } },
    ],
  });
  const second = await openWindow(browser, 'vender');
  await expect(second.getByText('Hola, Marta')).toBeVisible();
  await startAnyShift(second, 'Catálogo');
  const notice = (page: Page) => page.getByRole('dialog', { name: 'Aviso de Norvi Bot' });
  await expect(notice(pc)).toContainText('Se agotaron las unidades en promoción de Gaseosa Cola.');
  await expect(notice(pc)).toContainText('Seguís vendiendo a $ 1.500; el precio normal era $ 1.800.');
  await expect(notice(pc)).toContainText('2 avisos');
  await notice(pc).getByRole('button', { name: 'Volver a $ 1.800' }).click();
  await expect(tile(second, 'Gaseosa Cola')).toContainText('$ 1.800');

  await expect(notice(second)).toContainText('Se agotaron las unidades en promoción de Pan Lactal.');
  await expect(notice(second)).toContainText('Revisá el precio de venta antes de seguir vendiendo el stock que queda, para no perder margen.');
  await expect(notice(second).getByRole('button', { name: /^Volver a/ })).toHaveCount(0);
  await notice(pc).getByRole('button', { name: 'Entendido' }).click();
  await expect(notice(pc)).toHaveCount(0);
  await expect(notice(second)).toHaveCount(0);
  await second.reload();
  await expect(tile(second, 'Pan Lactal')).toBeVisible();
  await expect(notice(second)).toHaveCount(0);
  await second.context().close();
});
