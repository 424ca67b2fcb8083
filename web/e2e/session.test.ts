// The session and the application frame against the real server: the PC's
// browser as the owner, a phone as a device of its own (a browser in a network
// namespace, so its requests come from another address), live sharing between
// windows, the administrators' list and the save status.
import type { Page } from '@playwright/test';
import { expect, startServer, stopServer, test, type RunningServer } from './fixtures';
import { startPhone, type PhoneNetwork } from './phoneNetwork';
import { approveDevice, closeStartOverlays, contextOptions, deviceCode, endShift, menu, openPage, phoneOptions, postOp, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

const ADMIN_MENU = ['Inicio', 'Caja', 'Catálogo', 'Inventario', 'Gastos', 'Fiado', 'Pedidos', 'Promos', 'Informes', 'Equipo'];

let server: RunningServer;
let phone: PhoneNetwork | undefined;
let pc: Page;
let phonePage: Page;

test.beforeAll(async () => {
  server = await startServer();
});

test.afterAll(async () => {
  await phone?.close();
  await stopServer(server);
});

test('the PC’s browser is the owner: it names the shop, starts a shift and opens every page', async ({ browser }) => {
  pc = await openPage(browser, `${server.baseURL}/#informes`, { ...contextOptions, viewport: { width: 1280, height: 800 } });
  await expect(pc.getByRole('heading', { name: 'Norvi Administración' })).toBeVisible();
  await expect(pc.getByLabel('Tu nombre')).toBeFocused();
  await expect(pc.getByRole('button', { name: 'Continuar' })).toBeDisabled();
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await expect(pc.getByText('Perfil: Administrador')).toBeVisible();
  await expect(pc.getByRole('heading', { name: 'Kiosco Sol' })).toBeVisible();
  await expect(pc).toHaveTitle('Kiosco Sol · Norvi Administración');

  // The first shift greets, then the guided tour starts on the catalog counter; skipping it leaves the counter.
  await pc.getByRole('button', { name: 'Iniciar turno' }).click();
  expect(await closeStartOverlays(pc)).toEqual({ toured: true });
  await expect(pc.getByRole('heading', { name: 'Caja', level: 1 })).toBeVisible();

  expect(await menu(pc)).toEqual(ADMIN_MENU);
  const side = pc.getByRole('complementary');
  await expect(side.getByText('Administrador', { exact: true })).toBeVisible();
  await expect(side.getByText(/^Turno desde \d\d\/\d\d \d\d:\d\d$/)).toBeVisible();
  await expect(side.getByText('Todo guardado')).toBeVisible();
  await pc.getByRole('button', { name: 'Informes' }).click();
  await expect(pc.getByRole('heading', { name: 'Informes', level: 1 })).toBeVisible();
});

test('reloading keeps the shift and the page’s frame, without greeting again', async () => {
  const shift = await pc.evaluate(() => sessionStorage.getItem('zelvano-admin:shift:v2'));
  const since = await pc.getByText(/^Turno desde /).innerText();
  await pc.reload();
  // The address still names the reports, which the owner may open.
  await expect(pc.getByRole('heading', { name: 'Informes', level: 1 })).toBeVisible();
  await expect(pc.getByText(since)).toBeVisible();
  await expect(pc.getByRole('dialog')).toHaveCount(0);
  expect(await pc.evaluate(() => sessionStorage.getItem('zelvano-admin:shift:v2'))).toBe(shift);
});

test('a second window on the PC is the same person and sees the first one’s change-log entries live', async ({ browser }) => {
  const other = await openPage(browser, server.baseURL);
  await expect(other.getByText('Hola, Marta')).toBeVisible(); // no name asked: the owner is known
  await startShift(other);
  await other.getByRole('button', { name: 'Equipo' }).click();

  const changes = other.getByRole('region', { name: 'Registro de cambios' }).getByRole('listitem');
  // The shop's name (as people read it, by the person who typed it before saving a name),
  // then two starts of the same shift, one per window; newest first. Each: who, when, what.
  await expect(changes).toHaveText([
    /^Marta\d\d\/\d\d \d\d:\d\dInicio de turno/,
    /^Marta\d\d\/\d\d \d\d:\d\dInicio de turno/,
    /^Marta\d\d\/\d\d \d\d:\d\dConfiguraciónNombre del negocio: “Kiosco Sol”$/,
  ]);

  // "Cerrar turno" asks once; "Cancelar" keeps the shift.
  await pc.getByRole('button', { name: 'Cerrar turno' }).click();
  const ask = pc.getByRole('dialog', { name: 'Cerrar turno' });
  await ask.getByRole('button', { name: 'Cancelar' }).click();
  await expect(ask).toHaveCount(0);
  await expect(pc.getByRole('heading', { name: 'Informes', level: 1 })).toBeVisible();
  await endShift(pc);
  await expect(changes).toHaveCount(4);
  await expect(changes.first()).toHaveText(/^Marta\d\d\/\d\d \d\d:\d\dFin de turnoCierre de turno$/);
  await other.context().close();
});

test('a phone is an employee: name, shift, and only the everyday pages', async () => {
  phone = await startPhone();
  const url = `http://${phone.hostIp}:${server.port}/`;
  phonePage = await openPage(phone.browser, url, phoneOptions);
  await expect(phonePage.getByRole('heading', { name: 'Kiosco Sol' })).toBeVisible();
  await expect(phonePage.getByLabel('Nombre de tu negocio')).toHaveCount(0); // the shop already has one
  await saveName(phonePage, 'Ana');
  await approveDevice(server.baseURL, await deviceCode(phonePage));
  await expect(phonePage.getByText('Perfil: Empleado / Cajero')).toBeVisible();
  await startShift(phonePage);

  expect(await menu(phonePage)).toEqual(['Inicio', 'Caja', 'Catálogo', 'Inventario', 'Más']);
  await phonePage.getByRole('button', { name: 'Más' }).click();
  const sheet = phonePage.getByRole('dialog', { name: 'Más secciones' });
  expect(await sheet.getByRole('button').allInnerTexts()).toEqual(['Gastos', 'Fiado', 'Pedidos']);
  await sheet.getByRole('button', { name: 'Fiado' }).click();
  await expect(phonePage.getByRole('heading', { name: 'Fiado', level: 1 })).toBeVisible();
  expect(await menu(phonePage)).toEqual(['Inicio', 'Caja', 'Catálogo', 'Fiado', 'Más']);
  await phonePage.getByRole('button', { name: 'Más' }).click();
  expect(await sheet.getByRole('button').allInnerTexts()).toEqual(['Inventario', 'Gastos', 'Pedidos']);
  await phonePage.mouse.click(200, 100); // the dark backdrop
  await expect(sheet).toHaveCount(0);

  // An employee asking for the reports lands on the counter.
  await phonePage.goto(`${url}#informes`);
  await phonePage.reload();
  await expect(phonePage.getByRole('heading', { name: 'Caja', level: 1 })).toBeVisible();
  await expect(phonePage.getByRole('status').filter({ hasText: 'Todo guardado' })).toHaveCount(1);
});

test('making the phone an administrator from the PC changes its menu at once', async () => {
  const uid = await phonePage.evaluate(() => localStorage.getItem('zelvano:device'));
  expect(uid).toMatch(/^dev-[0-9a-z]{8}/);
  await pc.getByRole('button', { name: 'Iniciar turno' }).click();
  await phonePage.getByRole('button', { name: 'Más' }).click();
  const sheet = phonePage.getByRole('dialog', { name: 'Más secciones' });
  await expect(sheet.getByRole('button')).toHaveText(['Gastos', 'Fiado', 'Pedidos']);
  expect(await postOp(pc, { op: 'set', path: 'config/admins', data: { ids: [uid] } })).toBe(200);
  await expect(sheet.getByRole('button')).toHaveText(['Gastos', 'Fiado', 'Pedidos', 'Promos', 'Informes', 'Equipo']);
  await sheet.getByRole('button', { name: 'Informes' }).click();
  expect(await menu(phonePage)).toEqual(['Inicio', 'Caja', 'Catálogo', 'Informes', 'Más']);

  expect(await postOp(pc, { op: 'set', path: 'config/admins', data: { ids: [] } })).toBe(200);
  await expect(phonePage.getByRole('heading', { name: 'Caja', level: 1 })).toBeVisible();
  expect(await menu(phonePage)).toEqual(['Inicio', 'Caja', 'Catálogo', 'Inventario', 'Más']);
});

test('a refused write shows in the save status until it is dismissed', async () => {
  // The shift document disappears (another device removed it): closing the shift cannot be saved.
  const shift = await pc.evaluate(() => sessionStorage.getItem('zelvano-admin:shift:v2'));
  expect(await postOp(pc, { op: 'delete', path: `shifts/${shift}` })).toBe(200);
  await endShift(pc);
  await startShift(pc, { greeting: false });
  const error = 'No se pudo guardar: El documento no existe';
  await expect(pc.getByRole('button', { name: `${error} Cerrar` })).toBeVisible();

  await pc.setViewportSize({ width: 400, height: 800 });
  const dot = pc.getByRole('banner').getByRole('status');
  await expect(dot).toHaveAttribute('title', error);
  await expect(dot).toHaveText('Error al guardar');

  await pc.setViewportSize({ width: 1280, height: 800 });
  await pc.getByRole('button', { name: `${error} Cerrar` }).click();
  // The refused change stays listed, with its reason, until it is discarded.
  const side = pc.getByRole('complementary');
  await side.getByRole('button', { name: 'La PC rechazó 1 cambio: tocá para ver por qué' }).click();
  const list = pc.getByRole('dialog', { name: 'Sin enviar a la PC' });
  await expect(list.getByRole('listitem')).toContainText('La PC la rechazó: El documento no existe');
  await list.getByRole('button', { name: 'Descartar' }).click();
  await pc.getByRole('dialog', { name: 'Descartar' }).getByRole('button', { name: 'Descartar' }).click();
  await list.getByRole('button', { name: 'Cerrar' }).click();
  await expect(side.getByText('Todo guardado')).toBeVisible();
});
