// Orders and the shared price list against the real server: an order taken on
// the PC shows live on an employee's phone (390×844, a browser in a network
// namespace of its own) and is charged there, short of stock; two windows
// charge it once; a customer's phone that was never approved opens
// "#catalogo", searches, filters, fills a cart and gets the WhatsApp message,
// follows a price changed on the PC, and reads nothing else of the shop; the
// order data, the in-shop address and the price list to share; bad input and
// reloads.
import type { Locator, Page } from '@playwright/test';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { journalDoc, journalEntries, journalWrites } from './journal';
import { startPhone, type PhoneNetwork } from './phoneNetwork';
import { contextOptions, joinDevice, openPage, phoneOptions, postOp, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

let server: RunningServer;
let phone: PhoneNetwork;
let pc: Page;
let cel: Page;
let customer: Page;
/** Every address the customer's phone asked for. */
const customerAsked: string[] = [];

const VIEW = { width: 390, height: 844 };
const nb = (t: string) => t.replaceAll('$ ', '$\u00a0');
const go = (page: Page, id: string) => page.evaluate((h) => (location.hash = h), id);
const orders = (page: Page) => page.getByRole('list', { name: 'Pedidos' }).getByRole('listitem');
const order = (page: Page, name: string) => page.getByRole('list', { name: 'Pedidos' }).getByRole('listitem', { name });
const cards = () => customer.getByRole('list', { name: 'Productos' }).getByRole('listitem');
const card = (name: string) => customer.getByRole('list', { name: 'Productos' }).getByRole('listitem', { name });

/** The shop's day as the PC and the browsers keep it (Buenos Aires). */
function shopDay(offsetDays = 0): string {
  return new Date(Date.now() - 3 * 3_600_000 + offsetDays * 86_400_000).toISOString().slice(0, 10);
}

/** A request from a page; its status. */
function call(page: Page, path: string, init: { method?: string; body?: unknown } = {}): Promise<number> {
  return page.evaluate(
    async ([path, method, body]) => {
      const res = await fetch(path, {
        method,
        headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      await res.body?.cancel();
      return res.status;
    },
    [path, init.method ?? 'GET', init.body] as const,
  );
}

async function pick(form: Locator, query: string, name: string): Promise<void> {
  await form.getByLabel('Productos', { exact: true }).fill(query);
  await form.getByRole('list', { name: 'Productos encontrados' }).getByRole('button', { name: new RegExp(`^${name}`) }).click();
  await expect(form.getByLabel('Productos', { exact: true })).toHaveValue('');
}

const sales = async () => (await journalWrites(server.dataDir, 'sales')).filter((w) => !w.data.voided);

test.beforeAll(async ({ browser }) => {
  test.setTimeout(120_000); // a phone's network namespace and its approval are slow on a loaded machine
  server = await startServer();
  const product = (id: string, data: Record<string, unknown>) => ({ op: 'set', path: `products/${id}`, data: { cost: 500, minStock: 2, ...data } });
  expect(
    await sendOp(server, {
      op: 'batch',
      ops: [
        product('yerba', { name: 'Yerba Playadito 1kg', barcode: '7790001000019', price: 1500, cost: 1000, stock: 10, category: 'Almacén' }),
        product('azucar', { name: 'Azúcar Ledesma', barcode: '7790002000018', price: 800, stock: 1, category: 'Almacén' }),
        product('agua', { name: 'Agua "Eco" 2L', barcode: '7790003000017', price: 900, stock: 12, category: 'Bebidas' }),
        product('alfajor', { name: 'Alfajor #1 🍫', barcode: '7790004000016', price: 750, stock: 30, category: 'Golosinas' }),
        product('noquis', { name: 'Ñoquis & Co.', barcode: '7790005000015', price: 2100, stock: 4, category: '' }),
        product('vencido', { name: 'Alfajor vencido', barcode: '7790006000014', price: 700, stock: 5, category: 'Golosinas', expiry: shopDay(-1) }),
        product('chicle', { name: 'Chicle Beldent', barcode: '7790007000013', price: 300, stock: 0, category: 'Golosinas' }),
        { op: 'set', path: 'customers/juan', data: { name: 'Juan Fiado', phone: '', limit: 1000, note: '' } },
        { op: 'set', path: 'shop/settings', data: { shopPhone: '3757 15-123456', deliveryFee: 3000, deliveryZone: 'Wanda' } },
      ],
    }),
  ).toBe(200);
  pc = await openPage(browser, `${server.baseURL}/#pedidos`, { ...contextOptions, viewport: { width: 1280, height: 900 } });
  await pc.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await saveName(pc, 'Marta', 'Kiosco Ñandú');
  await startShift(pc);
  await expect(pc.getByRole('heading', { name: 'Pedidos y catálogo', level: 1 })).toBeVisible();
  phone = await startPhone();
  cel = await openPage(phone.browser, `http://${phone.hostIp}:${server.port}/`, { ...phoneOptions, viewport: VIEW });
  await joinDevice(cel, server.baseURL, 'Beto');
  await startShift(cel);
  await go(cel, 'pedidos');
  await expect(cel.getByRole('heading', { name: 'Pedidos y catálogo', level: 1 })).toBeVisible();
});

test.afterAll(async () => {
  await phone?.close();
  if (server) await stopServer(server);
});

test('an order with delivery is taken on the PC, with bad input refused, and shows live on the phone', async () => {
  await expect(cel.getByText('No hay pedidos cargados. Cuando te escriben por WhatsApp, cargá el pedido acá y queda pendiente de despacho.')).toBeVisible();
  await pc.getByRole('button', { name: 'Cargar pedido' }).click();
  const form = pc.getByRole('dialog', { name: 'Cargar pedido' });
  await expect(form.getByLabel('Cliente')).toBeFocused();
  await form.getByLabel('Cliente').fill('Ana & Cía');
  await form.getByRole('button', { name: 'Guardar pedido' }).click();
  await expect(form.getByRole('alert')).toHaveText('Agregá al menos un producto');

  // One letter suggests nothing; two suggest whatever the stock.
  await form.getByLabel('Productos', { exact: true }).fill('a');
  await expect(form.getByRole('list', { name: 'Productos encontrados' })).toHaveCount(0);
  await form.getByLabel('Productos', { exact: true }).fill('CHI');
  await expect(form.getByRole('list', { name: 'Productos encontrados' }).getByRole('button')).toHaveText([nb('Chicle Beldentstock 0$ 300')]);
  await pick(form, 'yerba', 'Yerba Playadito');
  await pick(form, '7790001', 'Yerba Playadito');
  await pick(form, 'azucar', 'Azúcar Ledesma');
  const lines = form.getByRole('list', { name: 'Productos del pedido' }).getByRole('listitem');
  await expect(lines).toHaveCount(2);
  await expect(form.getByLabel('Cantidad de Yerba Playadito 1kg')).toHaveValue('2');
  // An emptied or zero quantity counts as 1 and keeps the line.
  const sugar = form.getByLabel('Cantidad de Azúcar Ledesma');
  await sugar.fill('');
  await expect(form.getByTestId('order-total')).toHaveText(nb('$ 3.800'));
  await sugar.fill('0');
  await sugar.blur();
  await expect(sugar).toHaveValue('1');
  await sugar.fill('3');
  await expect(form.getByTestId('order-total')).toHaveText(nb('$ 5.400'));

  await form.getByRole('checkbox', { name: nb('Es con envío a domicilio (se suma $ 3.000 de Wanda)') }).check();
  await form.getByLabel('Dirección').fill('San Martín 120, portón verde');
  await expect(form.getByText('Total (con envío)')).toBeVisible();
  await expect(form.getByTestId('order-total')).toHaveText(nb('$ 8.400'));
  await form.getByLabel('Teléfono (opcional)').fill('tres siete');
  await form.getByRole('button', { name: 'Guardar pedido' }).click();
  await expect(form.getByRole('alert')).toContainText('no es un teléfono');
  await form.getByLabel('Teléfono (opcional)').fill('3757 15-123456');
  await form.getByLabel('Nota (opcional)').fill('después de las 20 h');
  await form.getByRole('button', { name: 'Guardar pedido' }).click();
  await expect(form).toHaveCount(0);

  for (const page of [pc, cel]) {
    const row = order(page, 'Ana & Cía');
    await expect(row).toContainText(nb('Envío $ 3.000'));
    await expect(row).toContainText('Pendiente de despacho');
    await expect(row).toContainText('2× Yerba Playadito 1kg, 3× Azúcar Ledesma');
    await expect(row).toContainText('3757 15-123456 · San Martín 120, portón verde · después de las 20 h');
    await expect(row).toContainText(nb('$ 8.400'));
    await expect(row.getByRole('link', { name: 'Escribirle por WhatsApp a Ana & Cía' })).toHaveAttribute('href', 'https://wa.me/5493757123456');
    await expect(page.getByTestId('orders-pending')).toHaveText(nb('1 pendiente(s) de despacho · $ 8.400'));
  }
  const [saved] = await journalWrites(server.dataDir, 'orders');
  expect(saved?.data).toMatchObject({ customerName: 'Ana & Cía', delivery: true, fee: 3000, total: 8400, status: 'pendiente' });
});

test('a never-approved customer phone opens "#catalogo": loading, search, categories, a cart and the WhatsApp order', async () => {
  const context = await phone.browser.newContext({ ...phoneOptions, viewport: VIEW });
  customer = await context.newPage();
  customer.on('request', (r) => customerAsked.push(new URL(r.url()).pathname));
  let answer: () => void = () => {};
  const answered = new Promise<void>((resolve) => (answer = resolve));
  await customer.route('**/api/catalog', async (route) => {
    await answered;
    await route.continue();
  });
  await customer.goto(`http://${phone.hostIp}:${server.port}/#catalogo`);
  await expect(customer.getByText('Cargando el catálogo…')).toBeVisible();
  answer();
  await expect(customer.getByRole('heading', { name: 'Kiosco Ñandú' })).toBeVisible();
  await customer.unroute('**/api/catalog');
  await expect(customer.getByText('Lista de precios · 5 productos')).toBeVisible();
  await expect(customer.getByText(nb('Envío a Wanda: $ 3.000'))).toBeVisible();
  // Sold out, expired: missing. By name, locale-aware.
  await expect(cards()).toHaveText([/Agua "Eco" 2L/, /Alfajor #1/, /Azúcar Ledesma/, /Ñoquis & Co\./, /Yerba Playadito/]);
  // Chips for the named categories only; the chosen one pressed again clears the choice.
  const chips = customer.getByRole('group', { name: 'Rubros' }).getByRole('button');
  await expect(chips).toHaveText(['Todo', 'Almacén', 'Bebidas', 'Golosinas']);
  await chips.filter({ hasText: 'Almacén' }).click();
  await expect(cards()).toHaveCount(2);
  await chips.filter({ hasText: 'Almacén' }).click();
  await expect(cards()).toHaveCount(5);
  await expect(chips.filter({ hasText: 'Todo' })).toHaveAttribute('aria-pressed', 'true');
  await customer.getByRole('searchbox', { name: 'Buscar un producto' }).fill('golosinas');
  await expect(cards()).toHaveText([/Alfajor #1/]);
  await customer.getByRole('searchbox', { name: 'Buscar un producto' }).fill('zzz');
  await expect(customer.getByText('No encontramos productos con esa búsqueda.')).toBeVisible();
  await customer.getByRole('searchbox', { name: 'Buscar un producto' }).fill('ÑOQUIS');
  await card('Ñoquis & Co.').getByRole('button', { name: 'Agregar' }).click();
  await customer.getByRole('searchbox', { name: 'Buscar un producto' }).fill('');
  await card('Yerba Playadito 1kg').getByRole('button', { name: 'Agregar' }).click();
  await card('Yerba Playadito 1kg').getByRole('button', { name: 'Agregar uno' }).click();
  await card('Yerba Playadito 1kg').getByRole('button', { name: 'Agregar uno' }).click();
  await card('Yerba Playadito 1kg').getByRole('button', { name: 'Quitar uno' }).click();
  await card('Alfajor #1 🍫').getByRole('button', { name: 'Agregar' }).click();
  await card('Alfajor #1 🍫').getByRole('button', { name: 'Quitar uno' }).click();
  await expect(card('Alfajor #1 🍫').getByRole('button', { name: 'Agregar' })).toBeVisible();
  const bar = customer.getByRole('button', { name: /producto\(s\)/ });
  await expect(bar).toHaveText(nb('3 producto(s)$ 5.100'));

  await bar.click();
  const sheet = customer.getByRole('dialog', { name: 'Tu pedido' });
  await expect(sheet.getByRole('listitem')).toHaveText([nb('1 × Ñoquis & Co.$ 2.100Quitar'), nb('2 × Yerba Playadito 1kg$ 3.000Quitar')]);
  await expect(bar).toHaveCount(0);
  const pickUp = new URL((await sheet.getByRole('link', { name: 'Pedir y retirar por el local' }).getAttribute('href')) ?? '');
  expect(pickUp.origin + pickUp.pathname).toBe('https://wa.me/5493757123456');
  expect(pickUp.searchParams.get('text')).toBe(
    nb(
      [
        'Hola! Quiero hacer un pedido en Kiosco Ñandú:',
        '• 1 × Ñoquis & Co. — $ 2.100',
        '• 2 × Yerba Playadito 1kg — $ 3.000',
        '',
        'Subtotal: $ 5.100',
        'TOTAL: $ 5.100',
        '',
        'Paso a retirarlo por el local.',
      ].join('\n'),
    ),
  );
  const delivered = sheet.getByRole('link', { name: nb('Pedir con envío (+$ 3.000)') });
  await expect(delivered).toHaveAttribute('target', '_blank');
  const withDelivery = new URL((await delivered.getAttribute('href')) ?? '');
  expect(withDelivery.searchParams.get('text')).toBe(
    nb(
      [
        'Hola! Quiero hacer un pedido en Kiosco Ñandú:',
        '• 1 × Ñoquis & Co. — $ 2.100',
        '• 2 × Yerba Playadito 1kg — $ 3.000',
        '',
        'Subtotal: $ 5.100',
        'Envío: $ 3.000',
        'TOTAL: $ 8.100',
        '',
        'Es con envío a domicilio. Mi dirección es: ',
      ].join('\n'),
    ),
  );
  // "&" and the emoji travel encoded in the address itself.
  expect(withDelivery.search).toContain('%26%20Co.');
  await sheet.getByRole('button', { name: 'Quitar Ñoquis & Co.' }).click();
  await expect(sheet.getByRole('listitem')).toHaveCount(1);
  await sheet.getByRole('button', { name: 'Cerrar' }).click();
  await expect(bar).toHaveText(nb('2 producto(s)$ 3.000'));

  // Nothing but the catalog and the page's own files: no identity, no stream, no writes, and they are refused.
  expect(customerAsked.filter((p) => p.startsWith('/api/') && !p.startsWith('/api/catalog'))).toEqual([]);
  // The price list's own script and stylesheet, never the application's nor the libraries it uses.
  expect(customerAsked).toEqual(expect.arrayContaining(['/catalogo.js', '/catalogo.css']));
  expect(customerAsked.filter((p) => /^\/(app\.|xlsx\.|vendor\/)/.test(p))).toEqual([]);
  expect(await call(customer, '/api/stream')).toBe(403);
  expect(await call(customer, '/api/op', { method: 'POST', body: { op: 'set', path: 'products/yerba', data: { price: 1 } } })).toBe(403);
  expect(await call(customer, '/api/info')).toBe(403);
});

test('a price changed on the PC reaches the open public view without a reload, and its cart', async () => {
  const before = customerAsked.length;
  expect(await postOp(pc, { op: 'update', path: 'products/yerba', data: { price: 1600 } })).toBe(200);
  await expect(card('Yerba Playadito 1kg')).toContainText(nb('$ 1.600'), { timeout: 10_000 });
  await expect(customer.getByRole('button', { name: /producto\(s\)/ })).toHaveText(nb('2 producto(s)$ 3.200'));
  expect(customerAsked.slice(before).filter((p) => p !== '/api/catalog')).toEqual([]);
});

test('charging on the phone, short of stock, warns, records the sale with its delivery line and lowers the stock', async () => {
  await order(cel, 'Ana & Cía').getByRole('button', { name: 'Cobrar' }).click();
  const dialog = cel.getByRole('dialog', { name: 'Cobrar el pedido de Ana & Cía' });
  await expect(dialog.getByRole('list', { name: 'Detalle del pedido' }).getByRole('listitem')).toHaveText([
    nb('2 × Yerba Playadito 1kg$ 3.000'),
    nb('3 × Azúcar Ledesma$ 2.400'),
    nb('Envío$ 3.000'),
    nb('Total$ 8.400'),
  ]);
  await expect(dialog.getByRole('alert')).toHaveText('Ojo: no hay stock suficiente de Azúcar Ledesma. Se va a registrar igual y el stock queda en cero.');
  const charge = dialog.getByRole('button', { name: nb('Cobrar $ 8.400') });
  await dialog.getByLabel('¿Cómo paga?').selectOption('cuenta');
  await expect(charge).toBeDisabled();
  await expect(dialog.getByLabel('Cliente de la cuenta').getByRole('option')).toHaveText(['Elegir…', 'Juan Fiado']);
  await dialog.getByLabel('¿Cómo paga?').selectOption('transferencia');
  await expect(charge).toBeEnabled();
  await charge.click();
  await expect(dialog).toHaveCount(0);

  for (const page of [pc, cel]) {
    await expect(order(page, 'Ana & Cía')).toHaveCount(0);
    await expect(page.getByTestId('orders-pending')).toHaveText(nb('0 pendiente(s) de despacho · $ 0'));
  }
  const all = await sales();
  expect(all).toHaveLength(1);
  const sale = all[0]!.data as { total: number; method: string; items: { name: string; qty: number; price: number; kind: string }[] };
  expect(sale).toMatchObject({ total: 8400, method: 'transferencia', userName: 'Beto' });
  expect(sale.items.map((l) => [l.kind, l.name, l.qty, l.price])).toEqual([
    ['product', 'Yerba Playadito 1kg', 2, 1500],
    ['product', 'Azúcar Ledesma', 3, 800],
    ['manual', 'Envío a domicilio', 1, 3000],
  ]);
  // The sale, the stock and the delivered mark reached the disk as one line of the journal.
  const batch = (await journalEntries(server.dataDir)).find((e) => e.ops?.some((o) => o.path === all[0]!.path));
  expect(batch?.ops?.map((o) => `${o.op} ${o.path.replace(/^audit\/.*/, 'audit/*')}`)).toEqual([
    `set ${all[0]!.path}`,
    'add products/yerba',
    'add products/azucar',
    'set audit/*',
    expect.stringMatching(/^update orders\/O-/),
    'set audit/*',
  ]);
  // The units taken, added on the PC: the sugar short of stock stops at 0.
  expect(batch?.ops?.slice(1, 3).map((o) => o.data)).toEqual([{ stock: -2 }, { stock: -3 }]);
  expect(((await journalDoc(server.dataDir, 'products/yerba')) as { stock: number }).stock).toBe(8);
  expect(((await journalDoc(server.dataDir, 'products/azucar')) as { stock: number }).stock).toBe(0);
  // Sold out: the public view drops it from its cards at once.
  await expect(customer.getByText('Lista de precios · 4 productos')).toBeVisible({ timeout: 10_000 });
  await expect(card('Azúcar Ledesma')).toHaveCount(0);

  await cel.getByRole('checkbox', { name: 'Ver también los entregados' }).check();
  const done = order(cel, 'Ana & Cía');
  await expect(done).toContainText('Entregado y cobrado');
  await expect(done.getByRole('button', { name: 'Cobrar' })).toHaveCount(0);
  // Editing a delivered order keeps it delivered, and never writes its status.
  await done.getByRole('button', { name: 'Editar el pedido de Ana & Cía' }).click();
  const form = cel.getByRole('dialog', { name: 'Editar pedido' });
  await form.getByLabel('Nota (opcional)').fill('entregado por Beto');
  await form.getByRole('button', { name: 'Guardar pedido' }).click();
  await expect(done).toContainText('entregado por Beto');
  await expect(done).toContainText('Entregado y cobrado');
  const edits = await journalWrites(server.dataDir, 'orders');
  expect(edits.at(-1)?.data).not.toHaveProperty('status');
  expect(await sales()).toHaveLength(1);
});

test('two windows charging the same order charge it once', async () => {
  await pc.getByRole('button', { name: 'Cargar pedido' }).click();
  const form = pc.getByRole('dialog', { name: 'Cargar pedido' });
  await pick(form, 'agua', 'Agua "Eco" 2L');
  await form.getByRole('button', { name: 'Guardar pedido' }).click();
  const second = await pc.context().newPage();
  await second.goto(`${server.baseURL}/#pedidos`);
  await startShift(second); // a new window keeps a shift of its own
  for (const page of [pc, second]) await order(page, 'Sin nombre').getByRole('button', { name: 'Cobrar' }).click();
  const first = pc.getByRole('dialog', { name: 'Cobrar el pedido de cliente' });
  const other = second.getByRole('dialog', { name: 'Cobrar el pedido de cliente' });
  await first.getByRole('button', { name: nb('Cobrar $ 900') }).click();
  await expect(first).toHaveCount(0);
  await expect(other.getByRole('alert')).toHaveText('Este pedido ya se cobró en otro equipo: no se vuelve a cobrar.');
  await expect(other.getByRole('button', { name: nb('Cobrar $ 900') })).toBeDisabled();
  await other.getByRole('button', { name: 'Cancelar' }).click();
  expect((await sales()).map((s) => s.data.total)).toEqual([8400, 900]);
  await second.close();
});

test('the order data, the in-shop address and the price list to share; an employee sees no order data', async () => {
  await pc.getByRole('tab', { name: 'Catálogo para compartir' }).click();
  const phoneField = pc.getByLabel('WhatsApp del kiosco');
  await expect(phoneField).toHaveValue('3757 15-123456');
  await phoneField.fill('15 123456');
  await phoneField.blur();
  await expect(pc.getByText('“15 123456” no es un teléfono')).toBeVisible();
  const fee = pc.getByLabel('Costo del envío ($)');
  await expect(fee).toHaveValue('3000');
  await fee.fill('-500');
  await fee.blur();
  await expect(pc.getByText('El costo del envío no puede ser negativo.')).toBeVisible();
  await phoneField.fill('543757999888');
  await phoneField.blur();
  await fee.fill('2.500');
  await fee.blur();
  await pc.getByLabel('Zona de reparto').fill('  Puerto Iguazú ');
  await pc.getByLabel('Zona de reparto').blur();
  await expect(customer.getByText(nb('Envío a Puerto Iguazú: $ 2.500'))).toBeVisible({ timeout: 10_000 });
  // Each save writes only the keys it changed: the stored settings are all the writes in order.
  const settings = Object.assign({}, ...(await journalWrites(server.dataDir, 'shop')).map((w) => w.data));
  expect(settings).toMatchObject({ shopPhone: '543757999888', deliveryFee: 2500, deliveryZone: 'Puerto Iguazú' });
  expect((await journalWrites(server.dataDir, 'shop')).some((w) => w.data.deliveryFee === -500 || w.data.shopPhone === '15 123456')).toBe(false);

  const addresses = pc.getByRole('list', { name: 'Direcciones del catálogo' }).getByRole('listitem');
  await expect(addresses.first()).toContainText(new RegExp(`^http://[0-9.]+:${server.port}/#catalogo`));
  await addresses.first().getByRole('button', { name: 'Copiar' }).click();
  await expect(addresses.first().getByRole('button', { name: 'Copiado' })).toBeVisible();
  expect(await pc.evaluate(() => navigator.clipboard.readText())).toMatch(new RegExp(`^http://[0-9.]+:${server.port}/#catalogo$`));

  const list = pc.getByLabel('Texto de la lista de precios');
  const chips = pc.getByRole('group', { name: 'Rubros de la lista' }).getByRole('button');
  await expect(chips).toHaveText(['Almacén', 'Bebidas', 'Golosinas', 'Varios']);
  await chips.filter({ hasText: 'Golosinas' }).click();
  await chips.filter({ hasText: 'Bebidas' }).click();
  const [y, m, d] = shopDay().split('-').map(Number);
  await expect(list).toHaveText(
    nb(
      [
        '*Kiosco Ñandú* · Lista de precios',
        `Actualizada el ${d}/${m}/${y}`,
        '',
        '*Almacén*',
        '• Yerba Playadito 1kg: $ 1.600',
        '',
        '*Varios*',
        '• Ñoquis & Co.: $ 2.100',
        '',
        '🛵 Envío a Puerto Iguazú: $ 2.500',
        'Hacé tu pedido por este mismo chat 😊',
      ].join('\n'),
    ),
    { useInnerText: true },
  );
  const priceList = pc.getByRole('region', { name: 'Lista de precios para WhatsApp' });
  await priceList.getByRole('button', { name: 'Copiar texto' }).click();
  await expect(priceList.getByRole('button', { name: 'Copiado' })).toBeVisible();
  expect(await pc.evaluate(() => navigator.clipboard.readText())).toContain('*Varios*\n• Ñoquis & Co.');
  const social = pc.getByRole('list', { name: 'Textos para redes' }).getByRole('listitem');
  await expect(social).toHaveCount(3);
  await expect(social.first()).toContainText('🔥 ¡Se viene el fin de semana y en Kiosco Ñandú tenemos de todo!');

  await cel.getByRole('tab', { name: 'Catálogo para compartir' }).click();
  await expect(cel.getByRole('heading', { name: 'Lista de precios para WhatsApp' })).toBeVisible();
  await expect(cel.getByRole('heading', { name: 'Datos para los pedidos' })).toHaveCount(0);
  const share = await cel.evaluate(() => typeof navigator.share);
  if (share === 'undefined') {
    // Without a share sheet, WhatsApp opens with the text and no number (a local stand-in answers for it).
    await cel.context().route('https://wa.me/**', (route) => route.fulfill({ contentType: 'text/plain', body: 'WhatsApp' }));
    const [popup] = await Promise.all([cel.context().waitForEvent('page'), cel.getByRole('button', { name: 'Compartir por WhatsApp' }).click()]);
    expect(popup.url()).toMatch(/^https:\/\/wa\.me\/\?text=/);
    expect(new URL(popup.url()).searchParams.get('text')).toContain('*Golosinas*\n• Alfajor #1 🍫');
    await popup.close();
  }
});

test('after a reload the lists are there again, the public cart is not; deleting an order asks and leaves its sale', async () => {
  await customer.reload();
  await expect(customer.getByRole('heading', { name: 'Kiosco Ñandú' })).toBeVisible();
  await expect(customer.getByRole('button', { name: /producto\(s\)/ })).toHaveCount(0);

  await pc.reload();
  await expect(pc.getByRole('heading', { name: 'Pedidos y catálogo', level: 1 })).toBeVisible();
  await cel.getByRole('tab', { name: 'Pedidos' }).click();
  for (const page of [pc, cel]) {
    await page.getByRole('checkbox', { name: 'Ver también los entregados' }).check();
    await expect(orders(page)).toHaveCount(2);
  }
  await order(pc, 'Ana & Cía').getByRole('button', { name: 'Borrar el pedido de Ana & Cía' }).click();
  const ask = pc.getByRole('dialog', { name: 'Borrar el pedido' });
  await expect(ask).toContainText('Se borra de la lista. Si ya lo cobraste, la venta no se toca.');
  await ask.getByRole('button', { name: 'Borrar' }).click();
  await expect(orders(pc)).toHaveCount(1);
  await expect(orders(cel)).toHaveCount(1);
  expect(await sales()).toHaveLength(2);
});
