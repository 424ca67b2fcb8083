// Times the browser's data layer in Chromium against the real server: one
// stream operation's apply-and-notify with a year of history loaded versus an
// empty store (see README.md).
//
//   node bench/browser/run.mjs [HISTORY_DIR] [rounds=200]
//
// HISTORY_DIR holds a datos.json made by bench/history/generate.mjs; without
// it one is generated into a temporary folder. Needs build/tindaro (or
// TINDARO_BIN) and Debian's chromium (or CHROMIUM_PATH).
import { rmSync } from 'node:fs';
import { benchSetup, bundle, here, launchBrowser, measureOnCopy } from './harness.mjs';

const { rounds, scratch, history, emptyDir } = benchSetup('browser', 200);
const script = await bundle(here('page.ts'));
const browser = await launchBrowser();

const measure = (label, dataDir) =>
  measureOnCopy(browser, {
    dataDir, scratch, label, script,
    run: (page) => page.evaluate((n) => window.runBench(n), rounds),
  });

const runs = [['vacío', await measure('empty', emptyDir)]];
runs.push(['un año', await measure('year', history)]);
await browser.close();
rmSync(scratch, { recursive: true, force: true });

const ms = (x) => x.toFixed(3).padStart(9);
console.log(`\nChromium ${browser.version()}, ${rounds} operaciones por caso en tandas de 10 (ms por operación: mediana / p95 / media de las tandas)\n`);
for (const [label, r] of runs) {
  console.log(`${label}: ${r.docs} documentos, conexión y copia inicial ${r.loadMs.toFixed(0)} ms, heap ${r.heapMB.toFixed(0)} MB`);
  for (const [name, f] of Object.entries(r.cases)) {
    console.log(`  ${name.padEnd(24)} ${ms(f.median)} ${ms(f.p95)} ${ms(f.mean)}`);
  }
  const t = r.roundTrip;
  console.log(`  ${'POST → listener'.padEnd(24)} ${ms(t.median)} ${ms(t.p95)} ${ms(t.mean)}`);
}
