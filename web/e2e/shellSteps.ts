// Steps of the start-shift screen and the application frame, shared by the
// browser tests of the session and the shell.
import { expect, type Browser, type BrowserContextOptions, type Locator, type Page } from '@playwright/test';

export const contextOptions: BrowserContextOptions = {
  locale: 'es-AR',
  timezoneId: 'America/Argentina/Buenos_Aires',
};

export const phoneOptions: BrowserContextOptions = {
  ...contextOptions,
  viewport: { width: 390, height: 800 },
  isMobile: true,
  hasTouch: true,
};

export async function openPage(browser: Browser, url: string, options: BrowserContextOptions = contextOptions): Promise<Page> {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  await page.goto(url);
  return page;
}

/** Fills the name form (and the shop's name when asked for) and continues. */
export async function saveName(page: Page, name: string, shopName?: string): Promise<void> {
  await page.getByLabel('Tu nombre').fill(name);
  if (shopName !== undefined) await page.getByLabel('Nombre de tu negocio').fill(shopName);
  await page.getByRole('button', { name: 'Continuar' }).click();
  await expect(page.getByText(`Hola, ${name}`)).toBeVisible();
}

/** The day's greeting and its button. */
export function greetingDialog(page: Page): Locator {
  return page.getByRole('dialog', { name: 'Apertura del día' });
}

/** The guided tour's bubble. */
export function tourDialog(page: Page): Locator {
  return page.getByRole('dialog', { name: 'Tutorial de ayuda' });
}

/**
 * Closes what opens when a shift starts: the day's greeting (expected unless
 * `greeting` is false) and then, for a person new on this device, the guided
 * tour, skipped (which leaves the page on the counter). Both appear in the
 * same frame as the application, so what is not there now will not come.
 */
export async function closeStartOverlays(page: Page, { greeting = true } = {}): Promise<{ toured: boolean }> {
  await expect(page.getByRole('navigation', { name: 'Secciones' }).first()).toBeAttached();
  if (greeting) await greetingDialog(page).getByRole('button', { name: 'Abrir la caja' }).click();
  const toured = (await tourDialog(page).count()) > 0;
  if (toured) await tourDialog(page).getByRole('button', { name: 'Omitir tutorial' }).click();
  await expect(page.getByRole('dialog')).toHaveCount(0);
  return { toured };
}

/**
 * Starts the shift; closes the day's greeting and skips the guided tour when
 * they open. Skipping the tour leaves the counter: the window then goes back
 * to the page its address named, as the tests expect to work there.
 */
export async function startShift(page: Page, { greeting = true } = {}): Promise<void> {
  const hash = new URL(page.url()).hash;
  await page.getByRole('button', { name: 'Iniciar turno' }).click();
  const { toured } = await closeStartOverlays(page, { greeting });
  if (toured && hash) await page.evaluate((h) => (location.hash = h), hash);
}

/** Closes the shift from the side bar or the phone's header, answering its question. */
export async function endShift(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Cerrar turno' }).first().click();
  await page.getByRole('dialog', { name: 'Cerrar turno' }).getByRole('button', { name: 'Cerrar turno' }).click();
  await expect(page.getByRole('button', { name: 'Iniciar turno' })).toBeVisible();
}

/** The labels of the visible menu (side bar or phone bar). */
export async function menu(page: Page): Promise<string[]> {
  const buttons = page.getByRole('navigation', { name: 'Secciones' }).getByRole('button');
  return (await buttons.allInnerTexts()).map((t) => t.trim());
}

/** A plain write through the operation endpoint, from a page. */
export async function postOp(page: Page, op: unknown): Promise<number> {
  return page.evaluate(
    async (body) =>
      (await fetch('/api/op', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) }))
        .status,
    op,
  );
}

/** The code a device waiting for the owner's approval shows. */
export async function deviceCode(page: Page): Promise<string> {
  const code = page.getByRole('definition');
  await expect(code).toHaveText(/^[2-9A-Z]{4}$/);
  return (await code.innerText()).trim();
}

/**
 * The owner approves the device showing `code`, through the PC's own API (the
 * test runner reaches the server over loopback, as the PC's browser does).
 */
export async function approveDevice(baseURL: string, code: string): Promise<void> {
  const list = (await (await fetch(`${baseURL}/api/devices`)).json()) as { pending: { id: string; code: string }[] };
  const asking = list.pending.find((d) => d.code === code);
  if (!asking) throw new Error(`no device asks with the code ${code}`);
  const res = await fetch(`${baseURL}/api/devices/approve`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ id: asking.id }),
  });
  expect(res.status).toBe(200);
}

/** A device's first visit: its name, then the owner's approval; it ends at "Iniciar turno". */
export async function joinDevice(page: Page, baseURL: string, name: string): Promise<void> {
  await saveName(page, name);
  await approveDevice(baseURL, await deviceCode(page));
  await expect(page.getByRole('button', { name: 'Iniciar turno' })).toBeVisible();
}

/** The element's box lies whole inside a phone's screen of this width, above the bottom bar of pages. */
export async function expectInView(page: Page, locator: Locator, width: number): Promise<void> {
  const box = await locator.boundingBox();
  const bar = await page.getByRole('navigation', { name: 'Secciones' }).boundingBox();
  expect(box).not.toBeNull();
  expect(bar).not.toBeNull();
  expect(box!.x).toBeGreaterThanOrEqual(0);
  expect(box!.x + box!.width).toBeLessThanOrEqual(width);
  expect(box!.y).toBeGreaterThanOrEqual(0);
  expect(box!.y + box!.height).toBeLessThanOrEqual(bar!.y + 0.5);
}
