// Times the page "Informes" in Chromium against the real server on a busy
// kiosk's year: opening it on each tab, a sale from another device until the
// day's hourly chart and the month's statement show it, and making the day
// and month report pictures; on a desktop window and on a phone (390×844,
// touch, CPU ÷4).
//
//   node bench/browser/reports.mjs [HISTORY_DIR] [rounds=15]
//
// BENCH_PROFILE=FILE saves a CPU profile of the phone's timed rounds (.cpuprofile);
// BENCH_VERBOSE=1 shows the page's console.
import { rmSync } from 'node:fs';
import { benchSetup, bundle, here, launchBrowser, measureScreen, SCREEN_DEVICES, startServerOnCopy } from './harness.mjs';

const { rounds, scratch, history } = benchSetup('reports', 15);

const script = await bundle(here('reports.tsx'));
const browser = await launchBrowser();

const measure = (base, label, options, slowdown) =>
  measureScreen(browser, base, script, {
    label, options, slowdown, rounds,
    // Loading the year is not timed here: the phone's slow CPU starts once the page is ready.
    setup: () => window.setupReportsBench(),
    run: (n) => window.runReportsBench(n),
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
const row = (name, f) => console.log(`  ${name.padEnd(48)} ${ms(f.median)} ${ms(f.p95)} ${ms(f.max)}`);
console.log(`\nChromium ${browser.version()}, ${rounds} vueltas por caso (ms: mediana / p95 / máximo)\n`);
for (const [label, r] of runs) {
  console.log(`${label}: ${r.docs} documentos; ${r.daySales} ventas el día anterior, ${r.monthSales} en el mes`);
  row('"Informes" desde Caja → pestaña "Cierre de caja"', r.openDay);
  row('venta en otro equipo → gráfico "Ventas por hora"', r.saleToHourly);
  row('pestaña "Reporte mensual" → cálculo y gráficos', r.openMonth);
  row('venta en otro equipo → "Cálculo del mes"', r.saleToMonth);
  row('pestaña "Ventas (anular)" → ventas del día', r.openSales);
  row('imagen del día (dibujo y JPEG)', r.dayPicture);
  row('imagen del mes (dibujo y JPEG)', r.monthPicture);
  console.log(`  JPEG: día ${(r.dayPictureBytes / 1024).toFixed(0)} KB, mes ${(r.monthPictureBytes / 1024).toFixed(0)} KB;` +
    ` heap ${r.heapMB.toFixed(0)} MB (${r.heapAfterGcMB.toFixed(0)} MB tras GC)\n`);
}
