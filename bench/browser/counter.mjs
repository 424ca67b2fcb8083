// Times the counter page in Chromium against the real server: a scanned code's
// Enter until the cart line is in the page, and "Cobrar" until the done card
// is, on an empty store and on a busy kiosk's year (see README.md).
//
//   node bench/browser/counter.mjs [HISTORY_DIR] [sales=30]
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { bundle, here, launchBrowser, startServerOnCopy } from './harness.mjs';

const [historyArg, roundsArg = '30'] = process.argv.slice(2);
const rounds = Number(roundsArg);
const scratch = mkdtempSync(join(tmpdir(), 'norvi-bench-counter-'));
const history = historyArg ?? join(scratch, 'history');
if (!historyArg) execFileSync('node', [here('../history/generate.mjs'), history], { stdio: 'inherit' });

const script = await bundle(here('counter.tsx'));
const browser = await launchBrowser();

async function measure(label, dataDir) {
  const server = await startServerOnCopy(dataDir, scratch, label);
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    // The bench's own build of the application replaces the served one.
    await page.route('**/app.js', (route) => route.fulfill({ contentType: 'text/javascript', body: '' }));
    await page.goto(`${server.base}/`);
    if (process.env.BENCH_VERBOSE) page.on('console', (m) => console.log(`  [${label}] ${m.text()}`));
    await page.addScriptTag({ content: script });
    const result = await page.evaluate((n) => window.runCounterBench(n), rounds);
    await page.close();
    return result;
  } finally {
    await server.stop();
  }
}

const emptyDir = join(scratch, 'empty-src');
mkdirSync(emptyDir);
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
