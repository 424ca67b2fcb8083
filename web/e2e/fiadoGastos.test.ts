// Customer credit and the cash drawer against the real server: the shop PC
// (the owner) and an employee's phone in its own network namespace, live on
// the same accounts; payments, expenses, a blind cash count and what an
// employee may see, at PC size and at 390×844, with bad input and reloads.
import type { Locator, Page } from '@playwright/test';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { startPhone, type PhoneNetwork } from './phoneNetwork';
import { contextOptions, joinDevice, openPage, phoneOptions, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

let server: RunningServer;
let phone: PhoneNetwork;
let pc: Page;
let cel: Page;

const go = (page: Page, id: string) => page.evaluate((h) => (location.hash = h), id);
const row = (page: Page, name: string) => page.getByRole('list', { name: 'Clientes' }).getByRole('listitem', { name });
const balance = (page: Page, name: string) => row(page, name).getByTestId('customer-balance');
const nbsp = (t: string) => t.replaceAll(' ', '\u00a0');

/** The shop's day as the PC and the browsers keep it (Buenos Aires). */
function shopDay(offsetDays = 0): string {
  return new Date(Date.now() - 3 * 3_600_000 + offsetDays * 86_400_000).toISOString().slice(0, 10);
}

async function counterSale(page: Page, method: 'Efectivo' | 'Fiado', customer?: string): Promise<void> {
  await go(page, 'caja');
  const box = page.getByRole('textbox', { name: 'Escanear producto' });
  await box.fill('7790001000019');
  await box.press('Enter');
  await page.getByRole('group', { name: 'Medio de pago' }).getByRole('button', { name: method }).click();
  if (customer) await page.getByLabel('Fiado a nombre de').selectOption({ label: customer });
  await page.getByRole('button', { name: /^Cobrar/ }).click();
  await expect(page.getByRole('region', { name: 'Venta registrada' })).toBeVisible();
}

test.beforeAll(async ({ browser }) => {
  test.setTimeout(120_000); // a phone's network namespace and its approval are slow on a loaded machine
  server = await startServer([], { env: { TZ: 'America/Argentina/Buenos_Aires' } });
  expect(
    await sendOp(server, {
      op: 'batch',
      ops: [
        { op: 'set', path: 'products/yerba', data: { name: 'Yerba', barcode: '7790001000019', price: 1000, cost: 600, stock: 50, category: 'Almacén' } },
        { op: 'set', path: 'customers/ana', data: { name: 'Ana Pérez', phone: '3757 15-123456', limit: 10000, note: 'paga los viernes' } },
        { op: 'set', path: 'customers/ciro', data: { name: 'Ciro', phone: '', limit: 0, note: '' } },
        { op: 'set', path: 'accountMoves/old', data: { customerId: 'ciro', customerName: 'Ciro', type: 'venta', amount: 700, date: shopDay(-3), time: '10:00', at: new Date(Date.now() - 3 * 86_400_000).toISOString() } },
        { op: 'set', path: 'purchases/p1', data: { productId: 'yerba', productName: 'Yerba', qty: 10, unitCost: 600, amount: 6000, supplier: 'Distribuidora Sur', paid: false, date: shopDay(), time: '08:00', at: new Date().toISOString() } },
      ],
    }),
  ).toBe(200);
  pc = await openPage(browser, `${server.baseURL}/#fiado`, { ...contextOptions, viewport: { width: 1280, height: 900 } });
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await startShift(pc);
  phone = await startPhone();
  cel = await openPage(phone.browser, `http://${phone.hostIp}:${server.port}/#fiado`, { ...phoneOptions, viewport: { width: 390, height: 844 } });
  await joinDevice(cel, server.baseURL, 'Beto');
  await startShift(cel);
  await go(cel, 'fiado');
  await expect(cel.getByRole('heading', { name: 'Fiado', level: 1 })).toBeVisible();
});

test.afterAll(async () => {
  await phone?.close();
  if (server) await stopServer(server);
});

test('a credit sale at the PC counter raises the debt on both devices at once', async () => {
  await expect(balance(cel, 'Ana Pérez')).toHaveText('Al día');
  await expect(cel.getByTestId('fiado-owed')).toContainText(nbsp('$ 700'));
  await counterSale(pc, 'Fiado', 'Ana Pérez');
  await expect(balance(cel, 'Ana Pérez')).toHaveText(nbsp('$ 1.000'));
  await expect(cel.getByTestId('fiado-owed')).toContainText(nbsp('$ 1.700'));
  await go(pc, 'fiado');
  await expect(balance(pc, 'Ana Pérez')).toHaveText(nbsp('$ 1.000'));
  // Largest balance first.
  await expect(pc.getByRole('list', { name: 'Clientes' }).getByRole('listitem')).toHaveCount(2);
  expect((await pc.getByRole('list', { name: 'Clientes' }).getByRole('listitem').first().getAttribute('aria-label'))).toBe('Ana Pérez');
});

test('a payment by transfer on the phone lowers the debt; overpaying and bad amounts are refused in the dialog', async () => {
  await row(cel, 'Ana Pérez').getByRole('button', { name: 'Cobrar' }).click();
  const dialog = cel.getByRole('dialog', { name: 'Cobrar a Ana Pérez' });
  const amount = dialog.getByLabel('¿Cuánto te paga? ($)');
  await expect(amount).toHaveValue('1000');
  await expect(dialog.getByRole('link', { name: 'Escribirle por WhatsApp' })).toHaveAttribute('href', 'https://wa.me/5493757123456');
  await amount.fill('1.000,50');
  await dialog.getByRole('button', { name: 'Registrar pago' }).click();
  await expect(dialog.getByRole('alert')).toHaveText(nbsp('Te está pagando más de lo que debe ($ 1.000)'));
  await amount.fill('mil');
  await dialog.getByRole('button', { name: 'Registrar pago' }).click();
  await expect(dialog.getByRole('alert')).toContainText('no es un monto');
  await dialog.getByRole('button', { name: 'La mitad' }).click();
  await expect(amount).toHaveValue('500');
  await amount.fill('400');
  await dialog.getByLabel('¿Cómo te paga?').selectOption('transferencia');
  await expect(dialog).toContainText(nbsp('Le quedan debiendo $ 600. No entra a la caja en efectivo.'));
  await dialog.getByRole('button', { name: 'Registrar pago' }).click();
  await expect(dialog).toHaveCount(0);
  await expect(balance(cel, 'Ana Pérez')).toHaveText(nbsp('$ 600'));
  await expect(balance(pc, 'Ana Pérez')).toHaveText(nbsp('$ 600'));

  await row(pc, 'Ana Pérez').getByRole('button', { name: 'Ana Pérez' }).click();
  const moves = pc.getByTestId('moves-panel');
  await expect(moves.getByRole('listitem')).toHaveCount(2);
  await expect(moves.getByRole('listitem').first()).toContainText('Pago (Transferencia)');
  await expect(moves.getByRole('listitem').first()).toContainText(nbsp('− $ 400'));
  await expect(moves.getByRole('listitem').nth(1)).toContainText('Se llevó fiado');
  // The phone's employee may not delete payments or customers.
  await row(cel, 'Ana Pérez').getByRole('button', { name: 'Ana Pérez' }).click();
  await expect(cel.getByTestId('moves-panel').getByRole('listitem')).toHaveCount(2);
  await expect(cel.getByRole('button', { name: 'Borrar pago' })).toHaveCount(0);
  await expect(cel.getByRole('button', { name: 'Eliminar cliente' })).toHaveCount(0);
});

test('the customer form refuses what cannot be a phone number and keeps what was typed', async () => {
  await cel.getByRole('button', { name: 'Nuevo cliente' }).click();
  const form = cel.getByRole('dialog', { name: 'Nuevo cliente de fiado' });
  await form.getByRole('button', { name: 'Guardar' }).click();
  await expect(form.getByRole('alert')).toHaveText(/Poné el nombre del cliente/);
  await form.getByLabel('Nombre y apellido').fill('Dora Núñez');
  await form.getByLabel('Teléfono (opcional)').fill('tres siete');
  await form.getByRole('button', { name: 'Guardar' }).click();
  await expect(form.getByRole('alert')).toContainText('no es un teléfono');
  await expect(form.getByLabel('Nombre y apellido')).toHaveValue('Dora Núñez');
  await form.getByLabel('Teléfono (opcional)').fill('+54 9 11 5555-1234');
  await form.getByLabel('Límite de deuda ($)').fill('5.000');
  await form.getByRole('button', { name: 'Guardar' }).click();
  await expect(form).toHaveCount(0);
  await cel.getByRole('searchbox', { name: 'Buscar por nombre o teléfono' }).fill('nunez');
  await expect(row(cel, 'Dora Núñez')).toContainText(nbsp('+54 9 11 5555-1234 · límite $ 5.000'));
  await cel.getByRole('searchbox', { name: 'Buscar por nombre o teléfono' }).fill('zzz');
  await expect(cel.getByText('Ningún cliente con ese nombre')).toBeVisible();
  await cel.reload();
  await expect(row(cel, 'Dora Núñez')).toContainText('Al día');
});

test('a customer with moves is archived, not deleted, and still counts in "Total en la calle"', async () => {
  await row(pc, 'Ciro').getByRole('button', { name: 'Eliminar cliente' }).click();
  const ask = pc.getByRole('dialog', { name: 'Eliminar a Ciro' });
  await expect(ask).toContainText('queda archivado');
  await ask.getByRole('button', { name: 'Eliminar' }).click();
  await expect(row(pc, 'Ciro')).toHaveCount(0);
  await expect(pc.getByTestId('fiado-owed')).toContainText(nbsp('$ 1.300'));
  await row(pc, 'Dora Núñez').getByRole('button', { name: 'Eliminar cliente' }).click();
  await expect(pc.getByRole('dialog', { name: 'Eliminar a Dora Núñez' })).toContainText('No tiene movimientos registrados.');
  await pc.getByRole('dialog', { name: 'Eliminar a Dora Núñez' }).getByRole('button', { name: 'Eliminar' }).click();
  await expect(row(pc, 'Dora Núñez')).toHaveCount(0);
  await pc.reload();
  await expect(pc.getByTestId('fiado-owed')).toContainText(nbsp('$ 1.300'));
});

test('an expense by transfer counts in the month but does not leave the drawer; bad amounts say why', async () => {
  await go(pc, 'gastos');
  const form = pc.getByRole('form', { name: 'Registrar un gasto' });
  await form.getByRole('button', { name: 'Internet / teléfono' }).click();
  await form.getByLabel('Monto ($)').fill('1.50.0');
  await expect(form.getByRole('alert')).toContainText('no es un monto');
  await expect(form.getByRole('button', { name: 'Guardar gasto' })).toBeDisabled();
  await form.getByLabel('Monto ($)').fill('1.500');
  await form.getByLabel('Método de pago').selectOption('transferencia');
  await form.getByRole('button', { name: 'Guardar gasto' }).click();
  await expect(pc.getByTestId('exp-month')).toContainText(nbsp('$ 1.500'));
  await expect(pc.getByTestId('exp-cash')).toContainText(nbsp('$ 0'));
  await expect(form.getByLabel('Monto ($)')).toHaveValue('');
  const list = pc.getByRole('list', { name: 'Gastos' });
  await expect(list).toContainText('Internet / teléfono');
  await expect(list).toContainText('Transferencia');
  await expect(pc.getByRole('button', { name: 'Mes siguiente' })).toBeDisabled();
  await pc.getByRole('button', { name: 'Mes anterior' }).click();
  await expect(pc.getByText('No hay gastos cargados')).toBeVisible();
  await expect(pc.getByTestId('exp-today')).toContainText(nbsp('$ 1.500'));

  // The employee's phone sees today's expenses, without editing them, also after a reload.
  await go(cel, 'gastos');
  await cel.reload();
  await expect(cel.getByText('Ves los gastos de hoy')).toBeVisible();
  await expect(cel.getByRole('list', { name: 'Gastos' })).toContainText('Internet / teléfono');
  await expect(cel.getByRole('button', { name: 'Editar gasto' })).toHaveCount(0);
  await expect(cel.getByRole('button', { name: 'Eliminar gasto' })).toHaveCount(0);
});

test('owed purchases are paid by an administrator only; a money withdrawal is listed', async () => {
  await cel.getByRole('tab', { name: 'Compras de mercadería' }).click();
  await expect(cel.getByRole('list', { name: 'Compras' })).toContainText('A pagar al proveedor');
  await expect(cel.getByRole('button', { name: 'Pagar' })).toHaveCount(0);
  await expect(cel.getByTestId('buy-owed')).toContainText(nbsp('$ 6.000'));

  await pc.getByRole('button', { name: 'Mes siguiente' }).click();
  await pc.getByRole('tab', { name: 'Compras de mercadería' }).click();
  await pc.getByRole('button', { name: 'Pagar' }).click();
  const pay = pc.getByRole('dialog', { name: nbsp('Pagar $ 6.000 al proveedor') });
  await expect(pay).toContainText('10 × Yerba · Distribuidora Sur');
  await pay.getByRole('button', { name: 'Registrar pago' }).click();
  await expect(pc.getByTestId('buy-owed')).toContainText(nbsp('$ 0'));
  await expect(pc.getByTestId('buy-cash')).toContainText(nbsp('$ 6.000'));
  await expect(cel.getByRole('list', { name: 'Compras' })).toContainText('Pagada · Efectivo');

  await cel.getByRole('tab', { name: 'Consumo propio y retiros' }).click();
  await cel.getByRole('tab', { name: 'Retiré dinero' }).click();
  await cel.getByRole('button', { name: 'Registrar retiro' }).click();
  await expect(cel.getByRole('alert')).toHaveText('Poné el monto que retiraste');
  await cel.getByLabel('Monto retirado ($)').fill('300');
  await cel.getByRole('button', { name: 'Registrar retiro' }).click();
  await expect(cel.getByRole('list', { name: 'Consumos y retiros' })).toContainText('Retiro de dinero');
  await expect(cel.getByTestId('drawn')).toContainText(nbsp('$ 300'));
});

test('a blind count shows nothing of the expected cash until confirmed; the next day starts with the counted cash', async () => {
  // Today so far: a cash sale of 1000, the purchase paid in cash (6000), 300 withdrawn.
  await counterSale(pc, 'Efectivo');
  await go(pc, 'informes');
  const card = pc.getByRole('region', { name: 'Cierre de caja' });
  await card.getByLabel('Día').fill(shopDay(-1));
  await expect(card).toContainText('Arqueo ciego');
  await card.getByLabel('Efectivo contado ($)').fill('8000');
  await card.getByRole('button', { name: 'Confirmar conteo' }).click();
  await expect(card.getByTestId('difference')).toHaveText(nbsp('Sobrante$ 8.000'));
  await card.getByRole('button', { name: 'Cerrar caja del día' }).click();
  await pc.getByRole('dialog', { name: /^Cerrar la caja de/ }).getByRole('button', { name: 'Cerrar caja' }).click();
  await expect(card).toContainText('Caja cerrada el');

  await card.getByLabel('Día').fill(shopDay());
  await expect(card.getByLabel('Fondo inicial en caja ($)')).toHaveValue('8000');
  // Nothing on the card gives the expected cash away: 8000 + 1000 − 6000 − 300 = 2700.
  await expect(card).toContainText('Arqueo ciego');
  await expect(card.getByTestId('expected')).toHaveCount(0);
  await expect(card.getByTestId('day-summary')).toHaveCount(0);
  await expect(card.getByTestId('day-result')).toHaveCount(0);
  await expect(card).not.toContainText('Efectivo neto');
  await card.getByLabel('Efectivo contado ($)').fill('2500');
  await expect(card.getByTestId('expected')).toHaveCount(0);
  await expect(card.getByRole('button', { name: 'Cerrar caja del día' })).toBeDisabled();
  await card.getByRole('button', { name: 'Confirmar conteo' }).click();
  await expect(card.getByTestId('expected')).toContainText(nbsp('$ 2.700'));
  await expect(card.getByTestId('difference')).toHaveText(nbsp('Faltante$ 200'));
  await card.getByRole('button', { name: 'Cerrar caja del día' }).click();
  await pc.getByRole('dialog', { name: /^Cerrar la caja de/ }).getByRole('button', { name: 'Cerrar caja' }).click();
  await expect(card.getByRole('button', { name: 'Volver a cerrar la caja' })).toBeVisible();
  await pc.reload();
  await expect(pc.getByRole('list', { name: 'Cajas cerradas' }).getByRole('listitem')).toHaveCount(2);
});

test('an employee sees no reports: the closing stays with the administrators', async () => {
  await go(cel, 'informes');
  await cel.reload();
  await expect(cel.getByRole('heading', { name: 'Caja', level: 1 })).toBeVisible();
  await expect(cel.getByRole('region', { name: 'Cierre de caja' })).toHaveCount(0);
});

/** Every interactive element of the page lies within the 390 px width. */
async function fitsWidth(page: Page, scope: Locator): Promise<void> {
  const widest = await scope.evaluate((el) => Math.max(...Array.from(el.querySelectorAll('button, input, select, a')).map((b) => b.getBoundingClientRect().right)));
  expect(widest).toBeLessThanOrEqual(390.5);
}

test('on the phone both pages fit the screen', async () => {
  await go(cel, 'fiado');
  await fitsWidth(cel, cel.getByRole('main'));
  await go(cel, 'gastos');
  await fitsWidth(cel, cel.getByRole('main'));
});

/** The button for more says how many rows are left (at least `least`); one press shows them all and goes away. */
async function showRest(rows: Locator, shown: number, more: Locator, least: number): Promise<void> {
  const left = Number((await more.textContent())?.match(/quedan (\d+)/)?.[1]);
  expect(left).toBeGreaterThanOrEqual(least);
  await more.click();
  await expect(rows).toHaveCount(shown + left);
  await expect(more).toHaveCount(0);
}

test('a long customer list opens on the largest balances; "Ver más clientes" and the search reach every customer', async () => {
  const ops = Array.from({ length: 30 }, (_, i) => ({
    op: 'set',
    path: `customers/vecino${i + 1}`,
    data: { name: `Vecino ${String(i + 1).padStart(2, '0')}`, phone: `3757 40${String(i + 1).padStart(4, '0')}`, limit: 0, note: '' },
  }));
  expect(await sendOp(server, { op: 'batch', ops })).toBe(200);
  await go(pc, 'fiado');
  const rows = pc.getByRole('list', { name: 'Clientes' }).getByRole('listitem');
  await expect(rows).toHaveCount(25);
  await expect(rows.first()).toHaveAttribute('aria-label', 'Ana Pérez');
  await showRest(rows, 25, pc.getByRole('button', { name: /^Ver más clientes/ }), 6);
  for (const n of ['01', '17', '30']) await expect(row(pc, `Vecino ${n}`)).toBeVisible();

  // A search starts again from its first page and finds one past it.
  const search = pc.getByRole('searchbox', { name: 'Buscar por nombre o teléfono' });
  await search.fill('vecino');
  await expect(rows).toHaveCount(25);
  await pc.getByRole('button', { name: 'Ver más clientes (quedan 5)' }).click();
  await expect(rows).toHaveCount(30);
  await search.fill('400030');
  await expect(rows).toHaveCount(1);
  await expect(row(pc, 'Vecino 30')).toBeVisible();
  await search.fill('');
  await expect(rows).toHaveCount(25);
});

test('a long month of expenses opens on the newest; "Ver más gastos" reaches every one', async () => {
  const day = shopDay();
  const ops = Array.from({ length: 24 }, (_, i) => ({
    op: 'set',
    path: `expenses/muchos${i + 1}`,
    data: { date: day, time: `0${Math.floor(i / 10)}:${String((i % 10) * 5).padStart(2, '0')}`, category: 'Insumos de limpieza', description: `Compra ${i + 1}`, amount: 100 + i, method: 'efectivo', at: new Date().toISOString() },
  }));
  expect(await sendOp(server, { op: 'batch', ops })).toBe(200);
  await go(pc, 'gastos');
  await pc.getByRole('tab', { name: 'Gastos operativos' }).click();
  const rows = pc.getByRole('list', { name: 'Gastos' }).getByRole('listitem');
  await expect(rows).toHaveCount(20);
  await showRest(rows, 20, pc.getByRole('button', { name: /^Ver más gastos/ }), 4);
  // The oldest of the day is the last row, and it can be edited.
  await expect(rows.last()).toContainText('Compra 1');
  await expect(rows.last().getByRole('button', { name: 'Editar gasto' })).toBeVisible();
});
