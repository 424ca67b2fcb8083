// Times the browser session in Chromium against the real server: the first
// ready state after the snapshot, and checkouts until the screen shows them,
// on an empty store and on a busy kiosk's year (see README.md).
//
//   node bench/browser/session.mjs [HISTORY_DIR] [checkouts=30]
import { rmSync } from 'node:fs';
import { benchSetup, bundle, here, launchBrowser, measureOnCopy } from './harness.mjs';

const { rounds, scratch, history, emptyDir } = benchSetup('session', 30);
const script = await bundle(here('session.tsx'));
const browser = await launchBrowser();

const measure = (label, dataDir) =>
  measureOnCopy(browser, {
    dataDir, scratch, label, script,
    run: (page) => page.evaluate((n) => window.runSessionBench(n), rounds),
  });

const runs = [['vacío', await measure('empty', emptyDir)]];
runs.push(['un año', await measure('year', history)]);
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
