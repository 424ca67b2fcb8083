// Times the day and month figures in Chromium over the real data layer's copy
// of the store, on an empty store and on a busy kiosk's year, and the removal
// of the whole year through the PC (see README.md).
//
//   node bench/browser/figures.mjs [HISTORY_DIR] [sales=30]
import { rmSync } from 'node:fs';
import { benchSetup, bundle, here, launchBrowser, measureOnCopy } from './harness.mjs';

// The history's days are those of a PC three hours behind UTC.
process.env.TZ = '<-03>3';
const { rounds, scratch, history, emptyDir } = benchSetup('figures', 30);
const script = await bundle(here('figures.tsx'));
const browser = await launchBrowser();

const measure = (label, dataDir, remove) =>
  measureOnCopy(browser, {
    dataDir, scratch, label, script,
    run: (page) => page.evaluate(([n, r]) => window.runFiguresBench(n, r), [rounds, remove]),
  });

const runs = [['vacío', await measure('empty', emptyDir, false)], ['un año', await measure('year', history, true)]];
await browser.close();
rmSync(scratch, { recursive: true, force: true });

const ms = (x) => x.toFixed(2).padStart(8);
const row = (name, f) => console.log(`  ${name.padEnd(46)} ${ms(f.median)} ${ms(f.p95)} ${ms(f.max)}`);
const once = (name, x) => console.log(`  ${name.padEnd(46)} ${ms(x)}`);
console.log(`\nChromium ${browser.version()}, ${rounds} ventas nuevas por caso (ms: mediana / p95 / máximo)\n`);
for (const [label, r] of runs) {
  console.log(`${label}: ${r.docs} documentos, ${r.sales} ventas; día ${r.day}, ${r.monthSales} ventas en su mes; heap ${r.heapMB.toFixed(0)} MB`);
  once('índice: primer armado con toda la copia', r.buildMs);
  once('cifras del día, en frío', r.dayColdMs);
  once('cifras del mes, en frío', r.monthColdMs);
  row('una venta nueva → totales por día al día', r.applySale);
  row('cifras del día después de una venta', r.dayAfterSale);
  row('cifras del mes después de una venta', r.monthAfterSale);
  once('vueltas en que el mes se sumó de nuevo', r.monthSummedAgain);
  row('el mes recorriendo los registros (sin índice)', r.monthWalked);
  if (r.removal) {
    once(`borrar todo (${r.removal.removed} ventas): pedido a la PC`, r.removal.requestMs);
    once('borrar todo: hasta la copia del equipo vacía', r.removal.deviceMs);
  }
}
