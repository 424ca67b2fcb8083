// Times the browser session in Chromium against the real server: the first
// ready state after the snapshot, and checkouts until the screen shows them,
// on an empty store and on a busy kiosk's year (see README.md).
//
//   node bench/browser/session.mjs [HISTORY_DIR] [checkouts=30]
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { bundle, here, launchBrowser, startServerOnCopy } from './harness.mjs';

const [historyArg, roundsArg = '30'] = process.argv.slice(2);
const rounds = Number(roundsArg);
const scratch = mkdtempSync(join(tmpdir(), 'norvi-bench-session-'));
const history = historyArg ?? join(scratch, 'history');
if (!historyArg) execFileSync('node', [here('../history/generate.mjs'), history], { stdio: 'inherit' });

const script = await bundle(here('session.tsx'));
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
    const result = await page.evaluate((n) => window.runSessionBench(n), rounds);
    await page.close();
    return result;
  } finally {
    await server.stop();
  }
}

const emptyDir = join(scratch, 'empty-src');
mkdirSync(emptyDir);
const runs = [
  ['vacío', await measure('empty', emptyDir)],
  ['un año', await measure('year', history)],
];
await browser.close();
rmSync(scratch, { recursive: true, force: true });

const ms = (x) => x.toFixed(1).padStart(7);
const row = (name, f) => console.log(`  ${name.padEnd(40)} ${ms(f.median)} ${ms(f.p95)} ${ms(f.max)}`);
console.log(`\nChromium ${browser.version()}, ${rounds} ventas de 3 productos por caso (ms: mediana / p95 / máximo)\n`);
for (const [label, r] of runs) {
  console.log(`${label}: ${r.docs} documentos, ${r.sales} ventas en la ventana, heap ${r.heapMB.toFixed(0)} MB`);
  console.log(`  conexión hasta la copia inicial          ${ms(r.snapshotMs)}`);
  console.log(`  copia inicial → sesión lista             ${ms(r.readyAfterSnapshotMs)}`);
  console.log(`  copia inicial → pantalla dibujada        ${ms(r.drawnAfterSnapshotMs)}`);
  row('checkout → la pantalla muestra la venta', r.checkoutShown);
  row('checkout → todo guardado y dibujado', r.checkoutDone);
  row(`cambio → sesión derivada (${r.changes} cambios)`, r.deriveMs);
  row('sesión derivada → React dibujó', r.renderMs);
  row('cambio → pantalla', r.replyToScreenMs);
  for (const w of r.slowWrites) console.log(`  escritura lenta del servidor: ${w}`);
}
