// Times the photo reader (web/src/counter/barcode/photoReader.ts) in Chromium on
// the test photo sets (web/src/counter/barcode/testPhotoSets.ts): per photo, from
// the file to the answer, on the PC and with the CPU slowed 4× (a phone); with
// the own decoder alone and with the ZXing library on the page. Prints per set
// the photos read right and wrong, and the median and worst time.
//
//   node bench/browser/barcodePhotos.mjs [photos per set, all by default]
import { rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { bundle, here, launchBrowser } from './harness.mjs';

const webRequire = createRequire(here('../../web/package.json'));
const { rolldown } = await import(pathToFileURL(webRequire.resolve('rolldown')).href);
const scratch = mkdtempSync(join(tmpdir(), 'norvi-bench-barcode-'));

// The photo sets are TypeScript for Node: bundled once and imported.
const gen = await rolldown({
  input: here('barcodePhotosGen.ts'),
  platform: 'node',
  logLevel: 'warn',
  external: [/^[^./]/],
  resolve: { modules: ['node_modules', here('../../web/node_modules')] },
});
// Written under web/node_modules so that its imports of packages resolve there.
const genDir = mkdtempSync(join(here('../../web/node_modules'), '.norvi-bench-'));
const genFile = join(genDir, 'gen.mjs');
writeFileSync(genFile, (await gen.generate({ format: 'esm' })).output[0].code);
await gen.close();
const perSet = Number(process.argv[2] ?? Infinity);
const drawn = await (await import(pathToFileURL(genFile).href)).drawSets();
rmSync(genDir, { recursive: true, force: true });
const sets = drawn.map((s) => ({ ...s, photos: s.photos.slice(0, perSet) }));

const script = await bundle(here('barcodePhotos.tsx'));
const zxing = webRequire.resolve('@zxing/library/umd/index.min.js');
const browser = await launchBrowser();
const rows = [];
try {
  for (const [device, slowdown] of [['PC', 1], ['teléfono, CPU ÷4', 4]]) {
    for (const library of [false, true]) {
      const page = await browser.newPage();
      await page.setContent('<!doctype html><title>fotos</title>');
      await page.addScriptTag({ content: script });
      if (library) await page.addScriptTag({ path: zxing });
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
      const all = [];
      for (const set of sets) {
        const results = await page.evaluate((photos) => window.runPhotoBench(photos), set.photos);
        all.push(...results);
        rows.push({ device, library, set: set.name, results });
      }
      rows.push({ device, library, set: 'todas', results: all });
      await page.close();
    }
  }
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}

const median = (xs) => xs[Math.floor((xs.length - 1) / 2)];
console.log(`\nChromium ${browser.version()} (ms por foto: mediana / peor)\n`);
for (const { device, library, set, results } of rows) {
  const ms = results.map((r) => r.ms).sort((a, b) => a - b);
  const right = results.filter((r) => r.right).length;
  const wrong = results.filter((r) => r.wrong).length;
  const who = library ? 'con ZXing ' : 'solo propio';
  console.log(`${device.padEnd(18)} ${who} ${set.padEnd(40)} ${String(right).padStart(3)}/${results.length} bien, ${wrong} mal  ${median(ms).toFixed(0).padStart(6)} ${ms.at(-1).toFixed(0).padStart(6)}`);
}
