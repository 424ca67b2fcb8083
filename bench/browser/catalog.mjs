// Times the "Catálogo" page in Chromium against the real server on a busy
// kiosk's year (1,500 products): opening the page, a letter in the search and
// one more, and a tile's tap until the cart shows it, each until drawn; on a
// desktop window and on a phone (390×844, touch, CPU slowed down 4×).
//
//   node bench/browser/catalog.mjs [HISTORY_DIR] [rounds=15]
//
// BENCH_PROFILE=FILE saves a CPU profile of the phone's timed rounds (.cpuprofile);
// BENCH_VERBOSE=1 shows the page's console.
import { rmSync } from 'node:fs';
import { benchSetup, bundle, here, launchBrowser, measureScreen, SCREEN_DEVICES, startServerOnCopy } from './harness.mjs';

const { rounds, scratch, history } = benchSetup('catalog', 15);

const script = await bundle(here('catalog.tsx'));
const browser = await launchBrowser();

const server = await startServerOnCopy(history, scratch, 'year');
const runs = [];
try {
  for (const [label, options, slowdown] of SCREEN_DEVICES) {
    const result = await measureScreen(browser, server.base, script, {
      label, options, slowdown, rounds,
      setup: () => window.setupCatalogBench(),
      run: (n) => window.runCatalogBench(n),
    });
    runs.push([label, result]);
  }
} finally {
  await server.stop();
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}

const ms = (x) => x.toFixed(1).padStart(7);
const row = (name, f) => console.log(`  ${name.padEnd(44)} ${ms(f.median)} ${ms(f.p95)} ${ms(f.max)}`);
console.log(`\nChromium ${browser.version()}, ${rounds} vueltas por caso (ms: mediana / p95 / máximo)\n`);
for (const [label, r] of runs) {
  console.log(`${label}: ${r.docs} documentos, ${r.products} productos`);
  row('"Catálogo" desde Caja → primeras fichas', r.open);
  row('(referencia) "Caja" desde Catálogo → caja', r.openCaja);
  row('primera letra en "Buscar producto" → fichas', r.firstLetter);
  row('una letra más → fichas', r.nextLetter);
  row('toque de una ficha → carrito', r.tap);
  console.log(`  fichas en el DOM: ${r.tilesOpen} al abrir; ${r.domNodes} elementos;` +
    ` heap ${r.heapMB.toFixed(0)} MB (${r.heapAfterGcMB.toFixed(0)} MB tras GC)\n`);
}
