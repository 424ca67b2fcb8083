// Times the catalog's two bulk tools in the real application (the page the
// server embeds) on a busy kiosk's year, end to end through the server: a
// price rise of the whole catalog (1,500 products) and the import of a
// 1,500-row spreadsheet. A second window watches, to see each land as one
// change: its product count and a watched price jump once, never in steps.
//
//   node bench/browser/catalogBulk.mjs [HISTORY_DIR]
import { rmSync } from 'node:fs';
import { benchSetup, launchBrowser, startServerOnCopy } from './harness.mjs';

const { scratch, history } = benchSetup('catalog-bulk', 1);
const browser = await launchBrowser();
const server = await startServerOnCopy(history, scratch, 'year');

const ROWS = 1500;
function ean13(body) {
  let sum = 0;
  for (let i = 0; i < 12; i++) sum += Number(body[i]) * (i % 2 === 0 ? 1 : 3);
  return body + String((10 - (sum % 10)) % 10);
}
function csv() {
  const lines = ['Código;Producto;Categoría;Costo;Precio;Stock'];
  for (let i = 1; i <= ROWS; i++) {
    const n = String(i).padStart(4, '0');
    lines.push(`${ean13(`77955500${n}`)};Importado ${n};Almacén;${i},5;1.${String(i % 1000).padStart(3, '0')};${i % 7}`);
  }
  return Buffer.from(lines.join('\r\n') + '\r\n', 'latin1');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const elapsed = (t) => `${(performance.now() - t).toFixed(0).padStart(6)} ms`;

async function openShop(label) {
  const page = await (await browser.newContext({ viewport: { width: 1280, height: 900 }, locale: 'es-AR' })).newPage();
  await page.goto(`${server.base}/`);
  const name = page.getByLabel('Tu nombre');
  const shift = page.getByRole('button', { name: 'Iniciar turno' });
  await name.or(shift).first().waitFor({ timeout: 180_000 }); // a year to load first
  if (await name.isVisible()) {
    await name.fill(label);
    const shop = page.getByLabel('Nombre de tu negocio');
    if (await shop.isVisible()) await shop.fill('Kiosco');
    await page.getByRole('button', { name: 'Continuar' }).click();
  }
  await shift.click();
  for (const close of ['Abrir la caja', 'Omitir tutorial', 'Cerrar']) {
    const button = page.getByRole('dialog').getByRole('button', { name: close, exact: true });
    if (await button.isVisible().catch(() => false)) await button.click();
  }
  await page.getByRole('navigation', { name: 'Secciones' }).getByRole('button', { name: 'Inventario' }).click();
  await page.getByRole('heading', { name: 'Inventario' }).waitFor();
  return page;
}

/** Records every product count the window draws, and every text of the first listed price. */
async function watch(page) {
  await page.evaluate(() => {
    window.seen = { counts: [], prices: [] };
    const note = (list, value) => value && list.at(-1) !== value && list.push(value);
    new MutationObserver(() => {
      note(window.seen.counts, document.querySelector('h1 + p')?.textContent ?? '');
      note(window.seen.prices, document.querySelector('[data-testid="product-list"] tbody tr:not([aria-hidden]) td:nth-child(5)')?.textContent ?? '');
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
  });
}

try {
  const owner = await openShop('Marta');
  const other = await openShop('Marta');
  await watch(owner);
  await watch(other);
  const countText = async (page) => (await page.locator('h1 + p').innerText()).trim();
  console.log(`\n${await countText(owner)} en el catálogo, una vuelta (la máquina es compartida: mirar el orden, no el decimal)\n`);

  // Bulk price update of the whole catalog.
  await owner.getByRole('button', { name: 'Actualizar precios' }).click();
  const dialog = owner.getByRole('dialog');
  let t = performance.now();
  await dialog.getByLabel('Todo el inventario').check();
  await dialog.getByLabel('Aumento (%)').fill('10');
  await dialog.getByRole('button', { name: `Aplicar a ${ROWS} producto(s)` }).and(owner.locator(':enabled')).waitFor({ timeout: 60_000 });
  await dialog.getByTestId('price-row').first().waitFor();
  console.log(`aumento 10% a todo: vista previa de ${ROWS} filas          ${elapsed(t)}`);
  const before = await other.evaluate(() => window.seen.prices.at(-1));
  t = performance.now();
  await dialog.getByRole('button', { name: `Aplicar a ${ROWS} producto(s)` }).click();
  await owner.waitForFunction((b) => window.seen.prices.at(-1) !== b, before, { polling: 'raf', timeout: 60_000 });
  console.log(`  "Aplicar" → esta ventana muestra el precio nuevo    ${elapsed(t)}`);
  await other.waitForFunction((b) => window.seen.prices.at(-1) !== b, before, { polling: 'raf', timeout: 60_000 });
  console.log(`  "Aplicar" → la otra ventana muestra el precio nuevo ${elapsed(t)}`);

  // Import of a 1,500-row spreadsheet.
  await sleep(500);
  const countBefore = await countText(other);
  await other.evaluate(() => (window.seen.counts = []));
  await owner.getByRole('button', { name: 'Importar planilla' }).click();
  t = performance.now();
  await owner.getByLabel('Elegí la planilla (CSV o Excel .xlsx)').setInputFiles({ name: 'lista.csv', mimeType: 'text/csv', buffer: csv() });
  await owner.getByTestId('import-summary').filter({ hasText: '1.500 productos nuevos' }).waitFor({ timeout: 60_000 });
  console.log(`importar ${ROWS} filas: leer, adivinar columnas, vista previa ${elapsed(t)}`);
  const cdp = process.env.BENCH_PROFILE ? await owner.context().newCDPSession(owner) : null;
  if (cdp) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.start');
  }
  t = performance.now();
  await owner.getByRole('button', { name: `Importar 1.500 producto(s)` }).click();
  await owner.waitForFunction((b) => document.querySelector('h1 + p')?.textContent !== b, countBefore, { polling: 'raf', timeout: 60_000 });
  console.log(`  "Importar" → esta ventana muestra los productos    ${elapsed(t)}`);
  if (cdp) {
    const { profile } = await cdp.send('Profiler.stop');
    (await import('node:fs')).writeFileSync(process.env.BENCH_PROFILE, JSON.stringify(profile));
  }
  await other.waitForFunction((b) => document.querySelector('h1 + p')?.textContent !== b, countBefore, { polling: 'raf', timeout: 60_000 });
  console.log(`  "Importar" → la otra ventana muestra los productos ${elapsed(t)}`);
  const seen = await other.evaluate(() => window.seen);
  console.log(`\nla otra ventana vio: ${countBefore} → ${seen.counts.join(' → ')}`);
} finally {
  await server.stop();
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
