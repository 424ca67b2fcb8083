// The page Equipo, the page Inicio, the day's greeting and the guided tour,
// against the real server: the owner's PC (1280×800) and an approved phone
// (390×844, a browser in a network namespace of its own).
import type { Page } from '@playwright/test';
import { readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { expect, startServer, stopServer, test, type RunningServer } from './fixtures';
import { pageScript } from './pageScripts';
import { startPhone, type PhoneNetwork } from './phoneNetwork';
import {
  contextOptions,
  greetingDialog,
  joinDevice,
  menu,
  openPage,
  phoneOptions,
  postOp,
  saveName,
  startShift,
  tourDialog,
} from './shellSteps';

test.describe.configure({ mode: 'serial' });
test.setTimeout(90_000);

let server: RunningServer;
let phone: PhoneNetwork;
let pc: Page;
let ana: Page;
let anaUid = '';

// A 2×2 PNG: the logo a shop uploads.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGP8z8DAwMDAxMDAwMDAAAANHQEDasKb6QAAAABJRU5ErkJggg==',
  'base64',
);

const today = () =>
  new Intl.DateTimeFormat('en-CA', { timeZone: 'America/Argentina/Buenos_Aires', year: 'numeric', month: '2-digit', day: '2-digit' }).format(
    new Date(),
  );
const peso = (n: number) => new Intl.NumberFormat('es-AR', { style: 'currency', currency: 'ARS', maximumFractionDigits: 0 }).format(n);
const card = (page: Page, label: string) => page.getByRole('list', { name: 'Números de hoy' }).getByRole('listitem').filter({ hasText: label });
const goTo = async (page: Page, label: string) => {
  const bar = page.getByRole('navigation', { name: 'Secciones' });
  const direct = bar.getByRole('button', { name: label, exact: true });
  if (await direct.isVisible()) return direct.click();
  await bar.getByRole('button', { name: 'Más' }).click();
  await page.getByRole('dialog', { name: 'Más secciones' }).getByRole('button', { name: label, exact: true }).click();
};
const person = (page: Page, name: string) => page.getByRole('list', { name: 'Personas' }).getByRole('listitem').filter({ hasText: name });

test.beforeAll(async () => {
  server = await startServer();
  phone = await startPhone();
});

test.afterAll(async () => {
  await phone?.close();
  await stopServer(server);
});

test('a new person’s first shift: the greeting, then the tour, whose counter step sells the example product by its barcode', async ({ browser }) => {
  pc = await openPage(browser, `${server.baseURL}/#inicio`, { ...contextOptions, viewport: { width: 1280, height: 800 } });
  await saveName(pc, 'Marta Gómez', 'Kiosco Sol');
  // The example catalog's first product, as "Cargar productos de ejemplo" stores it.
  const example = { name: 'Gaseosa Cola 1.5L', barcode: '7790001000019', price: 1800, cost: 1200, stock: 24, minStock: 8, category: 'Bebidas' };
  expect(await postOp(pc, { op: 'set', path: 'products/ej1', data: example })).toBe(200);

  await pc.getByRole('button', { name: 'Iniciar turno' }).click();
  const greeting = greetingDialog(pc);
  await expect(greeting.getByRole('heading', { name: /^(Buen día|Buenas tardes|Buenas noches), Marta$/ })).toBeVisible();
  await expect(greeting.getByRole('figure')).toContainText(/\(\d+\), \d+|\d+, \d+/);
  await expect(greeting.getByRole('button', { name: 'Abrir la caja' })).toBeFocused();
  await expect(tourDialog(pc)).toHaveCount(0); // the greeting comes first
  await pc.keyboard.press('Enter');
  await expect(greeting).toHaveCount(0);

  const tour = tourDialog(pc);
  await expect(tour).toContainText('Paso 1 de 8');
  await expect(tour.getByRole('heading', { name: 'Caja rápida' })).toBeVisible();
  await tour.getByText(/^¡Hola, Marta!/).click(); // shows the whole text at once
  const code = /escribí (\d{13}) y apretá Enter/.exec(await tour.innerText())?.[1];
  expect(code).toBe(example.barcode);
  await expect(tour).toContainText('Probá vos: escribí el código y Enter');

  const scan = pc.getByRole('textbox', { name: 'Lector de código de barras' });
  await scan.fill(code!);
  await scan.press('Enter');
  const cart = pc.getByRole('region', { name: 'Venta actual' });
  await expect(cart.getByRole('listitem', { name: example.name })).toBeVisible();
  await expect(tour).toContainText('Paso 2 de 8');
  await expect(tour.getByRole('heading', { name: 'Cobrar y dar el vuelto' })).toBeVisible();

  // The tour steps aside while the sale is paid, and is back after it.
  await cart.getByRole('button', { name: 'Cobrar' }).click();
  const pay = pc.getByRole('dialog', { name: 'Cobrar' });
  await expect(tour).toBeHidden();
  await pay.getByLabel('Monto recibido').fill('2000');
  await pay.getByRole('button', { name: 'Confirmar venta' }).click();
  await pc.getByRole('dialog', { name: 'Venta registrada' }).getByRole('button', { name: 'Nueva venta' }).click();
  await expect(tour).toContainText('Paso 2 de 8');
  // The scan box keeps the keys (only Escape reaches the tour there): the buttons move it.
  await tour.getByRole('button', { name: 'Siguiente' }).click();
  await expect(tour).toContainText('Paso 3 de 8');
  await tour.getByRole('button', { name: 'Atrás' }).click();
  await expect(tour).toContainText('Paso 2 de 8');

  await tour.getByRole('button', { name: 'Omitir tutorial' }).click();
  await expect(pc.getByRole('dialog')).toHaveCount(0);
  await expect(pc.getByRole('heading', { name: 'Caja', level: 1 })).toBeVisible();
  await pc.reload();
  await expect(pc.getByRole('heading', { name: 'Caja', level: 1 })).toBeVisible();
  await expect(pc.getByRole('dialog')).toHaveCount(0);

  // Asked for again from Inicio, it starts over at step 1.
  await goTo(pc, 'Inicio');
  await pc.getByRole('button', { name: 'Ver tutorial de ayuda' }).first().click();
  await expect(tourDialog(pc)).toContainText('Paso 1 de 8');
  await pc.keyboard.press('Escape');
  await expect(tourDialog(pc)).toHaveCount(0);
});

test('the home page shows the day and follows a sale made on another device; an employee sees their own', async () => {
  await goTo(pc, 'Inicio');
  await expect(pc.getByRole('heading', { name: 'Hola, Marta', level: 1 })).toBeVisible();
  await expect(pc.getByText('Resumen de hoy en todo el local')).toBeVisible();
  await expect(card(pc, 'Ventas de hoy')).toContainText(`${peso(1800)}1 ticket`);
  await expect(card(pc, 'Ganancia estimada')).toContainText(peso(600));

  ana = await openPage(phone.browser, `http://${phone.hostIp}:${server.port}/#inicio`, { ...phoneOptions, viewport: { width: 390, height: 844 } });
  await joinDevice(ana, server.baseURL, 'Ana');
  await startShift(ana);
  anaUid = (await ana.evaluate(() => localStorage.getItem('zelvano:device'))) ?? '';
  await ana.addScriptTag({ content: await pageScript('./pageData.ts') });
  const sale = { at: new Date().toISOString(), total: 1000, cost: 400, method: 'qr', userId: anaUid, userName: 'Ana', shiftId: null, items: [] };
  expect(await ana.evaluate((s) => window.norviData.sendOp('set', 'sales/V-ana-1', s).then(() => 'ok'), sale)).toBe('ok');

  await expect(card(pc, 'Ventas de hoy')).toContainText(`${peso(2800)}2 tickets`);
  const takings = pc.getByRole('region', { name: 'Cobros por medio de pago' });
  await expect(takings).toContainText(`Efectivo${peso(1800)}`);
  await expect(takings).toContainText(`QR${peso(1000)}`);

  await goTo(ana, 'Inicio');
  await expect(ana.getByText('Tus ventas de hoy')).toBeVisible();
  await expect(card(ana, 'Ventas de hoy')).toContainText(`${peso(1000)}1 ticket`);
  await expect(card(ana, 'Ticket promedio')).toContainText(peso(1000));
  await expect(card(ana, 'Ganancia estimada')).toHaveCount(0);
  await expect(ana.getByRole('button', { name: 'Informe del día' })).toHaveCount(0);
});

test('the owner makes the phone an administrator and back, live; the phone sees the team without role buttons', async () => {
  await goTo(pc, 'Equipo');
  await expect(pc.getByRole('heading', { name: 'Equipo y auditoría', level: 1 })).toBeVisible();
  await expect(person(pc, 'Marta')).toContainText('Marta Gómez (vos)');
  await expect(person(pc, 'Marta').getByRole('button')).toHaveCount(0);
  await expect(person(pc, 'Ana')).toContainText('Empleado / Cajero');
  await person(pc, 'Ana').getByRole('button', { name: 'Hacer administrador' }).click();
  await expect(person(pc, 'Ana')).toContainText('Administrador');

  await goTo(ana, 'Equipo');
  await expect(ana.getByRole('heading', { name: 'Equipo y auditoría', level: 1 })).toBeVisible();
  await expect(person(ana, 'Marta')).toContainText('Administrador');
  await expect(ana.getByRole('list', { name: 'Personas' }).getByRole('button')).toHaveCount(0);
  await expect(ana.getByRole('heading', { name: 'Configuración del negocio' })).toBeVisible();
  // The change log, by person.
  await ana.getByLabel('Filtrar por persona').selectOption({ label: 'Marta Gómez' });
  await expect(ana.getByRole('list', { name: 'Cambios' })).toContainText('Cambio de rol');
  await expect(ana.getByRole('list', { name: 'Turnos' }).getByRole('listitem').filter({ hasText: 'Marta' })).toContainText('1 ventas');
});

test('two devices change two different settings at the same moment and both stay; nothing is written when nothing changed', async () => {
  const logged = () => pc.getByRole('list', { name: 'Cambios' }).getByRole('listitem').filter({ hasText: 'Configuración' }).count();
  const before = await logged();
  const goal = pc.getByLabel('Meta de ventas por día ($)');
  const name = ana.getByLabel('Nombre del kiosco');
  await goal.fill('150000');
  await name.fill('Kiosco Luna');
  await Promise.all([goal.blur(), name.blur()]);
  for (const page of [pc, ana]) {
    await expect(page.getByLabel('Nombre del kiosco')).toHaveValue('Kiosco Luna');
    await expect(page.getByLabel('Meta de ventas por día ($)')).toHaveValue('150000');
  }
  await expect(pc).toHaveTitle('Kiosco Luna · Norvi Administración');

  await expect.poll(logged).toBe(before + 2);
  // Leaving a field unchanged writes nothing; emptying the name keeps the old one, with a word why.
  await pc.getByLabel('Meta de ventas por día ($)').focus();
  await pc.getByLabel('Meta de ventas por día ($)').blur();
  await pc.getByLabel('Nombre del kiosco').fill('   ');
  await pc.getByLabel('Nombre del kiosco').blur();
  await expect(pc.getByText('El nombre no puede quedar vacío: quedó el anterior.')).toBeVisible();
  await expect(pc.getByLabel('Nombre del kiosco')).toHaveValue('Kiosco Luna');
  await pc.waitForTimeout(500);
  expect(await logged()).toBe(before + 2);

  // Back to employee, live: the phone leaves the page and loses the menu entry.
  await person(pc, 'Ana').getByRole('button', { name: 'Pasar a empleado' }).click();
  await expect(ana.getByRole('heading', { name: 'Caja', level: 1 })).toBeVisible();
  expect(await menu(ana)).toEqual(['Inicio', 'Caja', 'Catálogo', 'Inventario', 'Más']);
});

test('the shop’s logo and name show in the menu and the window title; a file that is not a picture is refused', async () => {
  const chooser = pc.getByLabel('Archivo del logo');
  await chooser.setInputFiles({ name: 'notas.txt', mimeType: 'text/plain', buffer: Buffer.from('hola') });
  await expect(pc.getByText('Ese archivo no es una imagen.', { exact: false })).toBeVisible();
  await chooser.setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: PNG });
  const sideLogo = pc.getByRole('complementary').getByRole('img', { name: 'Logo de Kiosco Luna' });
  await expect(sideLogo).toHaveAttribute('src', /^data:image\/jpeg;base64,/);
  await expect(pc.getByRole('complementary')).toContainText('Kiosco Luna');
  await expect(pc).toHaveTitle('Kiosco Luna · Norvi Administración');
  await expect(pc.getByText('Ese archivo no es una imagen.', { exact: false })).toHaveCount(0);
  // The phone's header, live.
  await expect(ana.getByRole('img', { name: 'Logo de Kiosco Luna' }).first()).toHaveAttribute('src', /^data:image\/jpeg/);
  await expect(ana).toHaveTitle('Kiosco Luna · Norvi Administración');
  // An address that is not image data is never drawn.
  expect(await postOp(pc, { op: 'update', path: 'shop/settings', data: { logo: 'https://otro.sitio/espia.png' } })).toBe(200);
  await expect(sideLogo).not.toHaveAttribute('src', /.*/);
  await pc.getByRole('button', { name: 'Quitar', exact: true }).click();
  await expect(pc.getByRole('button', { name: 'Quitar', exact: true })).toHaveCount(0);
});

test('removing a person’s access refuses their device at once; asking again it says who it claims to be', async () => {
  await person(pc, 'Ana').getByRole('button', { name: 'Quitar acceso a Ana' }).click();
  await pc.getByRole('dialog', { name: 'Quitar acceso' }).getByRole('button', { name: 'Quitar acceso' }).click();
  await expect(pc.getByText('Todavía no aprobaste ningún dispositivo.')).toBeVisible();
  const write = await ana.evaluate(async () => (await fetch('/api/op', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{"op":"delete","path":"sales/V-ana-1"}' })).status);
  expect(write).toBe(403);
  await expect(ana.getByLabel('Tu nombre')).toBeVisible({ timeout: 15_000 });

  await saveName(ana, 'Juan');
  const waiting = pc.getByRole('list', { name: 'Esperando aprobación' }).getByRole('listitem');
  await expect(waiting).toContainText('Juan');
  await expect(waiting).toContainText('Dice ser Ana, que ya trabajó en el local');
  await waiting.getByRole('button', { name: 'Rechazar' }).click();
  await expect(waiting).toHaveCount(0);
});

test('removing one day of test data keeps a backup and empties the day', async () => {
  const backups = async () => (await readdir(join(server.dataDir, 'backups'))).length;
  const before = await backups();
  const purge = pc.getByRole('region', { name: 'Borrar datos de prueba' }).or(pc.locator('section[aria-labelledby="purge-title"]')).first();
  await purge.getByRole('button', { name: 'Un solo día' }).click();
  const day = purge.getByLabel('¿Qué día?');
  await expect(day).toHaveValue(today());
  await day.fill('2099-01-01');
  await expect(purge.getByText('El día no puede ser posterior a hoy.')).toBeVisible();
  await day.fill(today());
  await expect(purge.getByRole('list', { name: 'Se van a borrar' })).toContainText('2 venta(s)');
  const [y, m, d] = today().split('-');
  const button = purge.getByRole('button', { name: `Borrar ${d}/${m}/${y}` });
  await expect(button).toBeDisabled();
  await purge.getByLabel('Escribí BORRAR para confirmar').fill('borrar');
  await button.click();
  await expect(purge.getByRole('status')).toContainText('Listo: se borraron 2 venta(s)');
  await expect(purge.getByRole('status')).toContainText('La copia de seguridad quedó guardada por las dudas.');
  expect(await backups()).toBe(before + 1);
  await goTo(pc, 'Inicio');
  await expect(card(pc, 'Ventas de hoy')).toContainText(`${peso(0)}0 tickets`);
  await expect(pc.getByText('Aún no hay ventas hoy')).toBeVisible();
});

test('the shifts and the change log open on their newest; "Ver más" reaches the older ones', async () => {
  const at = (daysAgo: number, minute: number) => new Date(Date.now() - daysAgo * 86_400_000 + minute * 60_000).toISOString();
  const ops = Array.from({ length: 25 }, (_, i) => [
    { op: 'set', path: `shifts/viejo${i + 1}`, data: { userId: 'u-viejo', userName: `Turno viejo ${i + 1}`, start: at(3, i * 60), end: at(3, i * 60 + 30) } },
    { op: 'set', path: `audit/viejo${i + 1}`, data: { at: at(3, i), userId: 'u-viejo', userName: 'Beto', action: 'producto_editado', detail: `Cambio viejo ${i + 1}` } },
  ]).flat();
  expect(await postOp(pc, { op: 'batch', ops })).toBe(200);
  await goTo(pc, 'Equipo');
  const shifts = pc.getByRole('list', { name: 'Turnos' }).getByRole('listitem');
  await expect(shifts).toHaveCount(20);
  // The oldest shift comes into view a button press at a time.
  const oldest = shifts.filter({ has: pc.getByText('Turno viejo 1', { exact: true }) });
  const moreShifts = pc.getByRole('button', { name: 'Ver más turnos' });
  while ((await oldest.count()) === 0) await moreShifts.click();
  await expect(oldest).toBeVisible();

  const changes = pc.getByRole('list', { name: 'Cambios' }).getByRole('listitem');
  await expect(changes).toHaveCount(20);
  const moreChanges = pc.getByRole('button', { name: 'Ver más cambios' });
  const first = changes.filter({ has: pc.getByText('Cambio viejo 1', { exact: true }) });
  while ((await first.count()) === 0) await moreChanges.click();
  await expect(first).toBeVisible();
});
