// Times the pages "Inicio" and "Equipo" in Chromium against the real server on
// a busy kiosk's year: opening each from "Caja" (Inicio until the day's cards,
// Equipo until its shifts and change log are drawn) and a sale written by
// another device until "Ventas de hoy" shows it; on a desktop window and on a
// phone (390×844, touch, CPU ÷4).
//
//   node bench/browser/team.mjs [HISTORY_DIR] [rounds=15]
//
// BENCH_PROFILE=FILE saves a CPU profile of the phone's timed rounds (.cpuprofile),
// BENCH_TRACE=FILE a Chromium trace of them (bench/browser/traceSteps.mjs);
// BENCH_VERBOSE=1 shows the page's console.
import { rmSync } from 'node:fs';
import { benchSetup, bundle, here, launchBrowser, measureScreen, SCREEN_DEVICES, startServerOnCopy } from './harness.mjs';

const { rounds, scratch, history } = benchSetup('team', 15);

const script = await bundle(here('team.tsx'));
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
      setup: () => window.setupTeamBench(),
      run: (n) => window.runTeamBench(n),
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
  console.log(`${label}: ${r.docs} documentos, ${r.products} productos; en la sesión ${r.sales} ventas, ${r.shifts} turnos, ${r.audit} cambios`);
  row('"Inicio" desde Caja → tarjetas del día', r.openHome);
  row('venta en otro equipo → "Ventas de hoy"', r.sale);
  row('"Equipo" desde Caja → turnos y cambios', r.openTeam);
  console.log(`  heap ${r.heapMB.toFixed(0)} MB (${r.heapAfterGcMB.toFixed(0)} MB tras GC)\n`);
}
