// Times the "Inventario" page in Chromium against the real server on a busy
// kiosk's year: opening the page, one more letter in the search, a jump to the
// end of the products list and the movements tab, each until drawn; on a
// desktop window and on a phone (390×844, touch, CPU slowed down 4×).
//
//   node bench/browser/inventory.mjs [HISTORY_DIR] [rounds=15]
//
// BENCH_PROFILE=FILE saves a CPU profile of the phone's timed rounds (.cpuprofile);
// BENCH_VERBOSE=1 shows the page's console.
import { rmSync } from 'node:fs';
import { benchSetup, bundle, here, launchBrowser, measureScreen, SCREEN_DEVICES, startServerOnCopy } from './harness.mjs';

const { rounds, scratch, history } = benchSetup('inventory', 15);

const script = await bundle(here('inventory.tsx'));
const browser = await launchBrowser();

const measure = (base, label, options, slowdown) =>
  measureScreen(browser, base, script, {
    label, options, slowdown, rounds,
    // Loading the year is not timed here: the phone's slow CPU starts once the page is ready.
    setup: () => window.setupInventoryBench(),
    run: (n) => window.runInventoryBench(n),
  });

const server = await startServerOnCopy(history, scratch, 'year');
const runs = [];
try {
  for (const [label, options, slowdown] of SCREEN_DEVICES) runs.push([label, await measure(server.base, label, options, slowdown)]);
} finally {
  await server.stop();
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}

const ms = (x) => x.toFixed(1).padStart(7);
const row = (name, f) => console.log(`  ${name.padEnd(44)} ${ms(f.median)} ${ms(f.p95)} ${ms(f.max)}`);
console.log(`\nChromium ${browser.version()}, ${rounds} vueltas por caso (ms: mediana / p95 / máximo)\n`);
for (const [label, r] of runs) {
  console.log(`${label}: ${r.docs} documentos, ${r.products} productos, ${r.movements} movimientos en la ventana`);
  row('"Inventario" desde Caja → primeras filas', r.open);
  row('primera letra en "Buscar productos" → lista', r.firstLetter);
  row('una letra más → lista', r.nextLetter);
  row('lista al final → últimas filas', r.toBottom);
  row('lista al principio → primeras filas', r.toTop);
  row('pestaña "Movimientos" → primeras filas', r.movementsTab);
  console.log(`  filas en el DOM: ${r.rowsOpen} al abrir, ${r.rowsBottom} al final, ${r.rowsMovements} movimientos;` +
    ` ${r.domNodes} elementos; heap ${r.heapMB.toFixed(0)} MB (${r.heapAfterGcMB.toFixed(0)} MB tras GC)\n`);
}
