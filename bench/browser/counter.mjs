// Times the counter page in Chromium against the real server: a scanned code's
// Enter until the cart line is in the page, and "Cobrar" until the done card
// is, on an empty store and on a busy kiosk's year (see README.md).
//
//   node bench/browser/counter.mjs [HISTORY_DIR] [sales=30]
import { rmSync } from 'node:fs';
import { benchSetup, bundle, here, launchBrowser, measureOnCopy } from './harness.mjs';

const { historyArg, rounds, scratch, history, emptyDir } = benchSetup('counter', 30);
const script = await bundle(here('counter.tsx'));
const browser = await launchBrowser();

const measure = (label, dataDir) =>
  measureOnCopy(browser, {
    dataDir, scratch, label, script,
    pageOptions: { viewport: { width: 1280, height: 800 } },
    run: (page) => page.evaluate((n) => window.runCounterBench(n), rounds),
  });

const runs = [['vacío', await measure('empty', emptyDir)]];
if (historyArg || process.env.BENCH_YEAR !== '0') runs.push(['un año', await measure('year', history)]);
await browser.close();
rmSync(scratch, { recursive: true, force: true });

const ms = (x) => x.toFixed(1).padStart(7);
const row = (name, f) => console.log(`  ${name.padEnd(40)} ${ms(f.median)} ${ms(f.p95)} ${ms(f.max)}`);
console.log(`\nChromium ${browser.version()}, ${rounds} ventas de un producto por caso (ms: mediana / p95 / máximo)\n`);
for (const [label, r] of runs) {
  console.log(`${label}: ${r.docs} documentos, ${r.products} productos, ${r.sales} ventas en la ventana`);
  row('Enter del código → línea en la venta', r.scanToLine);
  if (process.env.BENCH_VERBOSE) console.log(`  muestras: ${r.scanSamples.join(' ')}`);
  row('"Cobrar" → tarjeta de venta registrada', r.chargeToDone);
}
