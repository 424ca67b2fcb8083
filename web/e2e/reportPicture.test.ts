// The day report picture of a fixed day against its reference rendering
// (e2e/pictures/informe-dia.png), pixel by pixel under a small tolerance, so
// a drawing mistake (a piece moved, a colour, a text or the typeface) shows.
// UPDATE_PICTURES=1 writes the reference again from the current drawing.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { PNG } from 'pngjs';
import { expect, test } from './fixtures';
import { pageScript } from './pageScripts';

const reference = new URL('./pictures/informe-dia.png', import.meta.url);

test('the day picture matches its reference rendering', async ({ page, baseURL }, info) => {
  await page.goto(baseURL as string);
  await page.addScriptTag({ content: await pageScript('./pagePictures.ts') });
  const dataUrl = await page.evaluate(() => window.norviPictures.day());
  const drawn = Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64');
  if (process.env.UPDATE_PICTURES === '1') {
    mkdirSync(new URL('./pictures/', import.meta.url), { recursive: true });
    writeFileSync(reference, drawn);
    test.skip(true, 'reference written');
  }
  expect(existsSync(reference), 'the reference picture (UPDATE_PICTURES=1 writes it)').toBe(true);
  const actual = PNG.sync.read(drawn);
  const expected = PNG.sync.read(readFileSync(reference));
  expect([actual.width, actual.height]).toEqual([expected.width, expected.height]);
  let off = 0;
  let total = 0;
  for (let i = 0; i < actual.data.length; i += 4) {
    let worst = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs((actual.data[i + c] as number) - (expected.data[i + c] as number));
      total += d;
      worst = Math.max(worst, d);
    }
    if (worst > 48) off++;
  }
  const pixels = actual.width * actual.height;
  if (off > pixels * 0.001) writeFileSync(info.outputPath('informe-dia-actual.png'), drawn);
  // Anti-aliasing may differ a little between builds of the browser; a moved or missing piece changes far more.
  expect(off / pixels).toBeLessThan(0.001);
  expect(total / (pixels * 3)).toBeLessThan(1);
});
