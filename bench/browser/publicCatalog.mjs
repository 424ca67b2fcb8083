// Times the public price list ("#catalogo") against the real server on a busy
// kiosk's year with 1,500 products: the catalog route's answers (first after
// start, again, a revalidation that finds nothing new, the first after a sale
// changed the stock) in time and bytes, plain and in gzip, and the page as a
// customer's phone opens it: on a desktop window and on a phone (390×844, CPU
// slowed 4×, network 20 Mbit/s), from navigation to the first cards drawn and
// to a tap on "Agregar" answered, then one search letter.
//
// With TINDARO_BIN_BEFORE naming another build's executable (say main's), both
// builds run side by side in the same session, their page openings taking
// turns, so the two columns are comparable on a busy machine.
//
// BENCH_TRACE=FILE saves a Chromium trace of this build's last phone opening
// (its steps are user timings: bench/browser/traceSteps.mjs sums each), and
// BENCH_PROFILE=FILE a CPU profile of it (.cpuprofile).
//
//   [TINDARO_BIN_BEFORE=…/tindaro] node bench/browser/publicCatalog.mjs [HISTORY_DIR] [rounds=10]
import { rmSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { benchSetup, binary, launchBrowser, startServerOnCopy, TRACE_CATEGORIES } from './harness.mjs';

const { rounds, scratch, history } = benchSetup('catalogo', 10);
const browser = await launchBrowser();

const PHONE_VIEW = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SLOW = { cpu: 4, network: { offline: false, latency: 10, downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8 } };
const DEVICES = [
  ['escritorio 1280×800', { viewport: { width: 1280, height: 800 } }, null],
  ['teléfono 390×844, CPU ÷4, 20 Mbit/s', PHONE_VIEW, SLOW],
];
const BUILDS = [
  ...(process.env.TINDARO_BIN_BEFORE ? [['antes', process.env.TINDARO_BIN_BEFORE]] : []),
  [process.env.TINDARO_BIN_BEFORE ? 'ahora' : 'esta compilación', binary],
];

function stats(values) {
  const s = [...values].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))] ?? NaN;
  return { median: at(0.5), p95: at(0.95), max: s.at(-1) ?? NaN };
}

async function timed(url, init = {}) {
  const t = performance.now();
  // Plain, as the body's size is reported; the gzip form is measured apart.
  const res = await fetch(url, { ...init, headers: { 'Accept-Encoding': 'identity', ...init.headers } });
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
  const packed = await fetch(`${base}/api/catalog`, { headers: { 'Accept-Encoding': 'gzip' } });
  const wire = Number(packed.headers.get('content-length') ?? NaN);
  await packed.arrayBuffer();
  return {
    products: products.length,
    bytes: first.body.length,
    gzipBytes: gzipSync(first.body).length,
    servedGzip: packed.headers.get('content-encoding') === 'gzip' ? wire : null,
    firstMs: first.ms,
    again,
    unchanged,
    afterSale,
  };
}

// Inside the page: when the first card is drawn, and the first tap on
// "Agregar" as soon as it is, timed to the cart's bar drawn. The probe taps
// by itself and says when it is done on the console, so nothing of the
// bench's own runs in the page while it opens: polling from outside
// (Playwright's waitForFunction) evaluates Playwright's injected script in
// the page, a few hundred ms of a slowed phone's main thread that a real
// customer's phone never spends, and adds the poll's interval to the tap.
function probe() {
  window.__bench = {};
  const cards = () => document.querySelectorAll('ul[aria-label="Productos"] > li').length;
  const bar = () => [...document.querySelectorAll('button')].find((b) => /producto\(s\)/.test(b.textContent ?? ''));
  const painted = (then) => requestAnimationFrame(() => setTimeout(() => then(performance.now()), 0));
  const tap = () => {
    const t = performance.now();
    const add = [...document.querySelectorAll('ul[aria-label="Productos"] button')].find((b) => b.textContent === 'Agregar');
    const answered = new MutationObserver(() => {
      if (bar() === undefined) return;
      answered.disconnect();
      painted((at) => {
        window.__bench.tap = { at, ms: at - t };
        performance.measure('toque en "Agregar" → barra', { start: t, end: at });
        console.debug('bench:listo');
      });
    });
    answered.observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true });
    add.click();
  };
  const seen = new MutationObserver(() => {
    if (window.__bench.cards === undefined && cards() > 0) {
      window.__bench.cardsSeen = performance.now();
      seen.disconnect();
      painted((at) => {
        window.__bench.cards = at;
        performance.measure('navegación → primeras tarjetas', { start: 0, end: at });
        tap();
      });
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
    const box = document.querySelector('input[aria-label="Buscar un producto"]');
    const before = document.querySelector('ul[aria-label="Productos"] > li')?.getAttribute('aria-label');
    const t = performance.now();
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    setter.call(box, 'y');
    box.dispatchEvent(new Event('input', { bubbles: true }));
    await until(() => document.querySelector('ul[aria-label="Productos"] > li')?.getAttribute('aria-label') !== before);
    const at = await painted();
    performance.measure('una letra → tarjetas', { start: t, end: at });
    return { ms: at - t };
  }, what);
}

function emptyPageFigures() {
  return { scriptDone: [], catalogAt: [], firstCards: [], usable: [], tap: [], letter: [], bytes: [], others: 0, files: new Set() };
}

/** One cold opening of "#catalogo", its figures added to `f`; `record` traces and profiles it when asked. */
async function openOnce(base, options, phone, f, record = false) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  page.on('request', (r) => {
    const path = new URL(r.url()).pathname;
    if (path.startsWith('/api/') && !path.startsWith('/api/catalog')) f.others += 1;
    if (!path.startsWith('/api/')) f.files.add(path);
  });
  await page.addInitScript(probe);
  const cdp = await context.newCDPSession(page);
  let received = 0;
  await cdp.send('Network.enable');
  cdp.on('Network.dataReceived', (e) => (received += e.encodedDataLength));
  if (phone) {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: phone.cpu });
    await cdp.send('Network.emulateNetworkConditions', phone.network);
  }
  const tracing = record && process.env.BENCH_TRACE;
  const profiling = record && process.env.BENCH_PROFILE;
  if (tracing) await browser.startTracing(page, { path: process.env.BENCH_TRACE, categories: TRACE_CATEGORIES });
  if (profiling) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.start');
  }
  const ready = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('el catálogo no llegó a usarse en 30 s')), 30_000);
    page.on('console', (m) => {
      if (m.text() === 'bench:listo') {
        clearTimeout(timer);
        resolve();
      }
    });
  });
  await page.goto(`${base}/#catalogo`, { waitUntil: 'commit' });
  await ready;
  const at = await page.evaluate(() => ({
    cards: window.__bench.cards,
    tap: window.__bench.tap,
    script: performance.getEntriesByType('navigation')[0]?.domContentLoadedEventEnd ?? NaN,
    catalog: performance.getEntriesByType('resource').find((e) => new URL(e.name).pathname === '/api/catalog')?.responseEnd ?? NaN,
  }));
  f.bytes.push(received);
  f.firstCards.push(at.cards);
  f.scriptDone.push(at.script);
  f.catalogAt.push(at.catalog);
  f.tap.push(at.tap.ms);
  f.usable.push(at.tap.at);
  f.letter.push((await inPage(page, 'letter')).ms);
  if (tracing) await browser.stopTracing();
  if (profiling) writeFileSync(process.env.BENCH_PROFILE, JSON.stringify((await cdp.send('Profiler.stop')).profile));
  await context.close();
}

const servers = [];
const routes = [];
const pages = [];
try {
  for (const [label, executable] of BUILDS) servers.push([label, await startServerOnCopy(history, scratch, label, executable)]);
  for (const [label, server] of servers) routes.push([label, await measureRoute(server.base)]);
  for (const [device, options, phone] of DEVICES) {
    const figures = servers.map(() => emptyPageFigures());
    // The builds take turns, round by round.
    for (let i = 0; i < rounds; i++) {
      for (const [k, [, server]] of servers.entries()) {
        const record = phone !== null && i === rounds - 1 && k === servers.length - 1;
        await openOnce(server.base, options, phone, figures[k], record);
      }
    }
    pages.push([device, servers.map(([label], k) => [label, figures[k]])]);
  }
} finally {
  for (const [, server] of servers) await server.stop();
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}

const ms = (x) => x.toFixed(1).padStart(7);
const row = (name, values) => {
  const f = stats(values);
  console.log(`    ${name.padEnd(50)} ${ms(f.median)} ${ms(f.p95)} ${ms(f.max)}`);
};
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
console.log(`\nChromium ${browser.version()}, un año de historia (ms: mediana / p95 / máximo)`);
for (const [label, route] of routes) {
  const served = route.servedGzip === null ? 'sin comprimir aunque el navegador acepta gzip' : `${kb(route.servedGzip)} en gzip`;
  console.log(`\n[${label}] GET /api/catalog: ${route.products} productos mostrados, ${kb(route.bytes)}; viaja ${served}`);
  console.log(`    ${'primera respuesta tras el arranque'.padEnd(50)} ${ms(route.firstMs)}`);
  row('otra vez (200, el cuerpo entero)', route.again);
  row('revalidación sin cambios (304)', route.unchanged);
  row('primera tras una venta (se arma de nuevo, 200)', route.afterSale);
}
for (const [device, builds] of pages) {
  console.log(`\n${device}, ${rounds} aperturas de "#catalogo" en frío:`);
  for (const [label, r] of builds) {
    console.log(`  [${label}] archivos: ${[...r.files].sort().join(' ')}`);
    row('navegación → DOMContentLoaded', r.scriptDone);
    row('navegación → catálogo recibido', r.catalogAt);
    row('navegación → primeras tarjetas dibujadas', r.firstCards);
    row('navegación → "Agregar" tocado y la barra del pedido', r.usable);
    row('toque en "Agregar" → barra del pedido', r.tap);
    row('una letra en "Buscar un producto" → tarjetas', r.letter);
    console.log(`    recibido hasta las primeras tarjetas: ${kb(stats(r.bytes).median)} (mediana); pedidos a otras rutas /api/: ${r.others}`);
  }
}
