// Times the page "Informes" in Chromium against the real server on a busy
// kiosk's year: opening it on each tab, a sale from another device until the
// day's hourly chart and the month's statement show it, and making the day
// and month report pictures; on a desktop window and on a phone (390×844,
// touch, CPU ÷4).
//
//   node bench/browser/reports.mjs [HISTORY_DIR] [rounds=15]
//   BENCH_BASE=/work/main node bench/browser/reports.mjs [HISTORY_DIR] [rounds]
//
// BENCH_BASE names another checkout (built): its page and its server are timed
// too, a round of each in turn, each on its own copy of the history, so that
// both builds meet the same load of a shared machine.
// BENCH_PROFILE=FILE saves a CPU profile of the phone's timed rounds (.cpuprofile),
// BENCH_TRACE=FILE a Chromium trace of them (bench/browser/traceSteps.mjs); a
// FILE with %d in its name records the PC's rounds too (%d: 1 the PC, 4 the phone);
// BENCH_VERBOSE=1 shows the page's console.
import { existsSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { benchSetup, binary, bundle, here, launchBrowser, measureScreen, openScreen, SCREEN_DEVICES, startServerOnCopy } from './harness.mjs';

const { rounds, scratch, history } = benchSetup('reports', 15);
const baseDir = process.env.BENCH_BASE;

const setup = () => window.setupReportsBench();
const run = (n) => window.runReportsBench(n);
const browser = await launchBrowser();

const ms = (x) => x.toFixed(1).padStart(7);
const row = (name, f) => console.log(`  ${name.padEnd(48)} ${ms(f.median)} ${ms(f.p95)} ${ms(f.max)}`);
function report(label, r) {
  console.log(`${label}: ${r.docs} documentos; ${r.daySales} ventas el día anterior, ${r.monthSales} en el mes`);
  row('"Informes" desde Caja → pestaña "Cierre de caja"', r.openDay);
  row('venta en otro equipo → gráfico "Ventas por hora"', r.saleToHourly);
  row('pestaña "Reporte mensual" → cálculo y gráficos', r.openMonth);
  row('venta en otro equipo → "Cálculo del mes"', r.saleToMonth);
  // A checkout older than this figure does not give it.
  if (!Number.isNaN(r.saleInCopy?.median ?? NaN)) row('  de ellos: hasta la copia del equipo (servidor y red)', r.saleInCopy);
  row('pestaña "Ventas (anular)" → ventas del día', r.openSales);
  row('imagen del día (dibujo y JPEG)', r.dayPicture);
  row('imagen del mes (dibujo y JPEG)', r.monthPicture);
  console.log(`  JPEG: día ${(r.dayPictureBytes / 1024).toFixed(0)} KB, mes ${(r.monthPictureBytes / 1024).toFixed(0)} KB;` +
    ` heap ${r.heapMB.toFixed(0)} MB${r.heapAfterGcMB === undefined ? '' : ` (${r.heapAfterGcMB.toFixed(0)} MB tras GC)`}\n`);
}

const TIMED = ['openDay', 'saleToHourly', 'openMonth', 'saleToMonth', 'saleInCopy', 'openSales', 'dayPicture', 'monthPicture'];
function summary(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? 0;
  return { median: at(0.5), p95: at(0.95), max: sorted.at(-1) ?? 0 };
}

/** Rounds of one build and the other in turn on one device; each round is one sample of every case. */
async function interleaved(builds, label, options, slowdown) {
  const screens = [];
  for (const b of builds) screens.push(await openScreen(browser, b.server.base, b.script, { label: `${b.name} ${label}`, options, slowdown, setup }));
  const samples = builds.map(() => Object.fromEntries(TIMED.map((k) => [k, []])));
  const last = [];
  for (let i = 0; i < rounds; i++) {
    // Each build goes first in every other round.
    const order = i % 2 === 0 ? builds.map((_, j) => j) : builds.map((_, j) => builds.length - 1 - j);
    for (const j of order) {
      const r = await screens[j].page.evaluate(run, 1);
      for (const k of TIMED) samples[j][k].push(r[k]?.median ?? NaN);
      last[j] = r;
    }
  }
  for (const s of screens) await s.context.close();
  return builds.map((_, j) => ({ ...last[j], ...Object.fromEntries(TIMED.map((k) => [k, summary(samples[j][k])])) }));
}

const runs = [];
const builds = [];
try {
  builds.push({ name: 'esta rama', script: await bundle(here('reports.tsx')), server: await startServerOnCopy(history, scratch, 'year') });
  if (baseDir) {
    const exe = join(baseDir, 'build/tindaro');
    const server = await startServerOnCopy(history, scratch, 'year-base', existsSync(exe) ? exe : binary);
    // Bundled by the other checkout's own harness, against its own packages.
    const other = await import(pathToFileURL(join(baseDir, 'bench/browser/harness.mjs')).href);
    builds.unshift({ name: `base ${baseDir}`, script: await other.bundle(join(baseDir, 'bench/browser/reports.tsx')), server });
    for (const [label, options, slowdown] of SCREEN_DEVICES) {
      const results = await interleaved(builds, label, options, slowdown);
      results.forEach((r, j) => runs.push([`${builds[j].name}, ${label}`, r]));
    }
  } else {
    const script = builds[0].script;
    for (const [label, options, slowdown] of SCREEN_DEVICES) {
      runs.push([label, await measureScreen(browser, builds[0].server.base, script, { label, options, slowdown, rounds, setup, run })]);
    }
  }
} finally {
  for (const b of builds) await b.server.stop();
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}

console.log(`\nChromium ${browser.version()}, ${rounds} vueltas por caso (ms: mediana / p95 / máximo)\n`);
for (const [label, r] of runs) report(label, r);
