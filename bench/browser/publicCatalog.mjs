// Times the public price list ("#catalogo") against the real server on a busy
// kiosk's year with 1,500 products: the catalog route's answers (first after
// start, again, a revalidation that finds nothing new, the first after a sale
// changed the stock) in time and bytes, and the page as a customer's phone
// opens it: the served application itself, on a desktop window and on a phone
// (390×844, CPU slowed 4×, network 20 Mbit/s), from navigation to the first
// cards drawn and to a tap on "Agregar" answered, then one search letter.
//
// The phone runs twice in the same session: with the page as served (it asks
// for the catalog while the application script loads) and with that early
// request taken out of the page, the way it was before.
//
//   node bench/browser/publicCatalog.mjs [HISTORY_DIR] [rounds=10]
import { rmSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { benchSetup, launchBrowser, startServerOnCopy } from './harness.mjs';

const { rounds, scratch, history } = benchSetup('catalogo', 10);
const browser = await launchBrowser();

const PHONE_VIEW = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SLOW = { cpu: 4, network: { offline: false, latency: 10, downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8 } };
const DEVICES = [
  ['escritorio 1280×800', { viewport: { width: 1280, height: 800 } }, null, true],
  ['teléfono 390×844, CPU ÷4, 20 Mbit/s', PHONE_VIEW, SLOW, true],
  ['el mismo teléfono, sin el pedido anticipado del catálogo', PHONE_VIEW, SLOW, false],
];

function stats(values) {
  const s = [...values].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))] ?? NaN;
  return { median: at(0.5), p95: at(0.95), max: s.at(-1) ?? NaN };
}

async function timed(url, init) {
  const t = performance.now();
  const res = await fetch(url, init);
  const body = Buffer.from(await res.arrayBuffer());
  return { ms: performance.now() - t, status: res.status, body, etag: res.headers.get('etag') ?? '' };
}

/** The route's answers, timed from this process over loopback. */
async function measureRoute(base) {
  const first = await timed(`${base}/api/catalog`);
  const again = [];
  const unchanged = [];
  const afterSale = [];
  const products = JSON.parse(first.body.toString()).products;
  for (let i = 0; i < rounds * 3; i++) {
    again.push((await timed(`${base}/api/catalog`)).ms);
    const r = await timed(`${base}/api/catalog`, { headers: { 'If-None-Match': first.etag } });
    if (r.status !== 304) throw new Error(`esperaba 304, llegó ${r.status}`);
    unchanged.push(r.ms);
  }
  for (let i = 0; i < rounds * 3; i++) {
    // A sale lowers one product's stock: the next request builds the list again.
    const p = products[(i * 37) % products.length];
    const op = { op: 'update', path: `products/${p.id}`, data: { stock: 50 + i } };
    const posted = await fetch(`${base}/api/op`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(op) });
    if (!posted.ok) throw new Error(`la venta no se guardó: ${posted.status}`);
    afterSale.push((await timed(`${base}/api/catalog`, { headers: { 'If-None-Match': first.etag } })).ms);
  }
  return {
    products: products.length,
    bytes: first.body.length,
    gzipBytes: gzipSync(first.body).length,
    firstMs: first.ms,
    again: stats(again),
    unchanged: stats(unchanged),
    afterSale: stats(afterSale),
  };
}

// Inside the page: when the first card is drawn, and when the first tap on "Agregar" shows the cart's bar.
function probe() {
  window.__bench = {};
  const cards = () => document.querySelectorAll('ul[aria-label="Productos"] > li').length;
  const seen = new MutationObserver(() => {
    if (window.__bench.cards === undefined && cards() > 0) {
      window.__bench.cardsSeen = performance.now();
      requestAnimationFrame(() => setTimeout(() => (window.__bench.cards = performance.now()), 0));
      seen.disconnect();
    }
  });
  seen.observe(document, { childList: true, subtree: true });
}

async function inPage(page, what) {
  return page.evaluate(async (step) => {
    const painted = () => new Promise((r) => requestAnimationFrame(() => setTimeout(() => r(performance.now()), 0)));
    const until = (ready) =>
      new Promise((resolve, reject) => {
        if (ready()) return resolve();
        const timer = setTimeout(() => reject(new Error(`no llegó: ${step}`)), 20_000);
        const o = new MutationObserver(() => {
          if (ready()) {
            clearTimeout(timer);
            o.disconnect();
            resolve();
          }
        });
        o.observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true });
      });
    const bar = () => [...document.querySelectorAll('button')].find((b) => /producto\(s\)/.test(b.textContent ?? ''));
    if (step === 'tap') {
      const t = performance.now();
      const add = [...document.querySelectorAll('ul[aria-label="Productos"] button')].find((b) => b.textContent === 'Agregar');
      add.click();
      await until(() => bar() !== undefined);
      return { at: await painted(), ms: (await painted()) - t };
    }
    const box = document.querySelector('input[aria-label="Buscar un producto"]');
    const before = document.querySelector('ul[aria-label="Productos"] > li')?.getAttribute('aria-label');
    const t = performance.now();
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    setter.call(box, 'y');
    box.dispatchEvent(new Event('input', { bubbles: true }));
    await until(() => document.querySelector('ul[aria-label="Productos"] > li')?.getAttribute('aria-label') !== before);
    return { ms: (await painted()) - t };
  }, what);
}

async function measurePage(base, options, phone, early) {
  const scriptDone = [];
  const catalogAt = [];
  const firstCards = [];
  const usable = [];
  const tap = [];
  const letter = [];
  const bytes = [];
  let others = 0;
  for (let i = 0; i < rounds; i++) {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    page.on('request', (r) => {
      const path = new URL(r.url()).pathname;
      if (path.startsWith('/api/') && !path.startsWith('/api/catalog')) others += 1;
    });
    await page.addInitScript(probe);
    if (!early) {
      await page.route(`${base}/`, async (route) => {
        const served = await route.fetch();
        const html = (await served.text()).replace("if (location.hash === '#catalogo') window.__catalogFirst", 'if (false) window.__catalogFirst');
        await route.fulfill({ response: served, body: html });
      });
    }
    const cdp = await context.newCDPSession(page);
    let received = 0;
    await cdp.send('Network.enable');
    cdp.on('Network.dataReceived', (e) => (received += e.encodedDataLength));
    if (phone) {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: phone.cpu });
      await cdp.send('Network.emulateNetworkConditions', phone.network);
    }
    await page.goto(`${base}/#catalogo`, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.__bench.cards !== undefined, null, { timeout: 30_000, polling: 50 });
    const at = await page.evaluate(() => ({
      cards: window.__bench.cards,
      script: performance.getEntriesByType('navigation')[0]?.domContentLoadedEventEnd ?? NaN,
      catalog: performance.getEntriesByType('resource').find((e) => new URL(e.name).pathname === '/api/catalog')?.responseEnd ?? NaN,
    }));
    bytes.push(received);
    firstCards.push(at.cards);
    scriptDone.push(at.script);
    catalogAt.push(at.catalog);
    const t = await inPage(page, 'tap');
    tap.push(t.ms);
    usable.push(t.at);
    letter.push((await inPage(page, 'letter')).ms);
    await context.close();
  }
  return { scriptDone: stats(scriptDone), catalogAt: stats(catalogAt), firstCards: stats(firstCards), usable: stats(usable), tap: stats(tap), letter: stats(letter), bytes: stats(bytes), others };
}

const server = await startServerOnCopy(history, scratch, 'year');
let route;
const pages = [];
try {
  route = await measureRoute(server.base);
  for (const [label, options, phone, early] of DEVICES) pages.push([label, await measurePage(server.base, options, phone, early)]);
} finally {
  await server.stop();
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}

const ms = (x) => x.toFixed(1).padStart(7);
const row = (name, f) => console.log(`  ${name.padEnd(52)} ${ms(f.median)} ${ms(f.p95)} ${ms(f.max)}`);
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
console.log(`\nChromium ${browser.version()}, un año de historia (ms: mediana / p95 / máximo)\n`);
console.log(`GET /api/catalog: ${route.products} productos mostrados, ${kb(route.bytes)} (${kb(route.gzipBytes)} si viajara comprimido)`);
console.log(`  ${'primera respuesta tras el arranque'.padEnd(52)} ${ms(route.firstMs)}`);
row('otra vez (200, el cuerpo entero)', route.again);
row('revalidación sin cambios (304)', route.unchanged);
row('primera tras una venta (se arma de nuevo, 200)', route.afterSale);
for (const [label, r] of pages) {
  console.log(`\n${label}, ${rounds} aperturas de "#catalogo" en frío:`);
  row('navegación → script de la aplicación evaluado', r.scriptDone);
  row('navegación → catálogo recibido', r.catalogAt);
  row('navegación → primeras tarjetas dibujadas', r.firstCards);
  row('navegación → "Agregar" tocado y la barra del pedido', r.usable);
  row('toque en "Agregar" → barra del pedido', r.tap);
  row('una letra en "Buscar un producto" → tarjetas', r.letter);
  console.log(`  recibido hasta las primeras tarjetas: ${kb(r.bytes.median)} (mediana); pedidos a otras rutas /api/: ${r.others}`);
}
