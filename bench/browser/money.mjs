// Times the pages "Fiado" and "Gastos" in Chromium against the real server on
// a busy kiosk's year: opening each, one letter in the customers' search, and
// a new credit sale from another device reaching "Total en la calle", each
// until drawn; on a desktop window and on a phone (390×844, touch, CPU ÷4).
//
//   node bench/browser/money.mjs [HISTORY_DIR] [rounds=15]
//
// BENCH_PROFILE=FILE saves a CPU profile of the phone's timed rounds (.cpuprofile);
// BENCH_VERBOSE=1 shows the page's console.
import { rmSync } from 'node:fs';
import { benchSetup, bundle, here, launchBrowser, openBenchPage, startServerOnCopy } from './harness.mjs';

const { rounds, scratch, history } = benchSetup('money', 15);

const script = await bundle(here('money.tsx'));
const browser = await launchBrowser();

const devices = [
  ['escritorio 1280×800', { viewport: { width: 1280, height: 800 } }, 1],
  ['teléfono 390×844, CPU ÷4', { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, 4],
];

async function measure(base, label, options, slowdown) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  await openBenchPage(page, base, script, label);
  const cdp = await context.newCDPSession(page);
  // Loading the year is not timed here: the phone's slow CPU starts once the page is ready.
  await page.evaluate(() => window.setupMoneyBench());
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  const profiling = process.env.BENCH_PROFILE && slowdown > 1;
  if (profiling) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.start');
  }
  const result = await page.evaluate((n) => window.runMoneyBench(n), rounds);
  if (profiling) {
    const { profile } = await cdp.send('Profiler.stop');
    const { writeFileSync } = await import('node:fs');
    writeFileSync(process.env.BENCH_PROFILE, JSON.stringify(profile));
  }
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await cdp.send('HeapProfiler.collectGarbage');
  result.heapAfterGcMB = await page.evaluate(() => (performance.memory?.usedJSHeapSize ?? 0) / 1e6);
  await context.close();
  return result;
}

const server = await startServerOnCopy(history, scratch, 'year');
const runs = [];
try {
  for (const [label, options, slowdown] of devices) runs.push([label, await measure(server.base, label, options, slowdown)]);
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
