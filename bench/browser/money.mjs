// Times the pages "Fiado" and "Gastos" in Chromium against the real server on
// a busy kiosk's year: opening each, one letter in the customers' search, and
// a new credit sale from another device reaching "Total en la calle", each
// until drawn; on a desktop window and on a phone (390×844, touch, CPU ÷4).
//
//   node bench/browser/money.mjs [HISTORY_DIR] [rounds=15]
//
// BENCH_PROFILE=FILE saves a CPU profile of the phone's timed rounds (.cpuprofile),
// BENCH_TRACE=FILE a Chromium trace of them (bench/browser/traceSteps.mjs);
// BENCH_VERBOSE=1 shows the page's console.
import { rmSync } from 'node:fs';
import { benchSetup, bundle, here, launchBrowser, measureScreen, SCREEN_DEVICES, startServerOnCopy } from './harness.mjs';

const { rounds, scratch, history } = benchSetup('money', 15);

const script = await bundle(here('money.tsx'));
const browser = await launchBrowser();

const server = await startServerOnCopy(history, scratch, 'year');
const runs = [];
try {
  for (const [label, options, slowdown] of SCREEN_DEVICES) {
    const result = await measureScreen(browser, server.base, script, {
      label,
      options,
      slowdown,
      rounds,
      setup: () => window.setupMoneyBench(),
      run: (n) => window.runMoneyBench(n),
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
  console.log(`${label}: ${r.docs} documentos, ${r.customers} clientes, ${r.moves} movimientos de cuenta, ${r.expenses} gastos`);
  row('"Fiado" desde Caja → lista de clientes', r.openFiado);
  row('una letra en "Buscar por nombre o teléfono" → lista', r.letter);
  row('venta fiada en otro equipo → "Total en la calle"', r.sale);
  row('"Gastos" desde Caja → gastos del mes', r.openGastos);
  console.log(`  heap ${r.heapMB.toFixed(0)} MB (${r.heapAfterGcMB.toFixed(0)} MB tras GC)\n`);
}
