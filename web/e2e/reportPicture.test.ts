// The day report picture of a fixed day against its reference rendering
// (e2e/pictures/informe-dia.png), pixel by pixel under a small tolerance, so
// a drawing mistake (a piece moved, a colour, a text or the typeface) shows;
// both as drawn on the page and as the page makes it, in the picture worker
// (which must be given the typeface and the shop's zone); and the smaller JPEG
// a PC's preview shows, made in either place.
// UPDATE_PICTURES=1 writes the reference again from the current drawing.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { PNG } from 'pngjs';
import type { TestInfo } from '@playwright/test';
import { expect, test } from './fixtures';
import { pageScript } from './pageScripts';

const reference = new URL('./pictures/informe-dia.png', import.meta.url);

const pngOf = (dataUrl: string) => Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64');

/** `limits`: the share of pixels allowed off by more than 48 in a channel, and the mean difference per channel. */
function expectLikeReference(drawn: Buffer, info: TestInfo, name: string, limits: { off: number; mean: number }): void {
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
  if (off > pixels * limits.off) writeFileSync(info.outputPath(`${name}-actual.png`), drawn);
  expect(off / pixels).toBeLessThan(limits.off);
  expect(total / (pixels * 3)).toBeLessThan(limits.mean);
}

test('the day picture matches its reference rendering, on the page and in the picture worker', async ({ page, baseURL }, info) => {
  await page.goto(baseURL as string);
  await page.addScriptTag({ content: await pageScript('./pagePictures.ts') });
  const drawn = pngOf(await page.evaluate(() => window.norviPictures.day()));
  if (process.env.UPDATE_PICTURES === '1') {
    mkdirSync(new URL('./pictures/', import.meta.url), { recursive: true });
    writeFileSync(reference, drawn);
    test.skip(true, 'reference written');
  }
  // Anti-aliasing may differ a little between builds of the browser; a moved or missing piece changes far more.
  expectLikeReference(drawn, info, 'informe-dia', { off: 0.001, mean: 1 });

  const made = await page.evaluate(() => window.norviPictures.dayInWorker());
  expect(made.onPage, 'the picture was encoded on the page, not in the worker').toBe(false);
  // The JPEG's own loss comes on top of the drawing's; another typeface or a moved piece still shows.
  expectLikeReference(pngOf(made.png), info, 'informe-dia-trabajador', { off: 0.001, mean: 1.5 });

  // A preview half the picture's width is the reference itself, JPEG-encoded.
  const previews = await page.evaluate(() => window.norviPictures.dayPreviews());
  expect(previews.onPage, 'the preview was encoded on the page, not in the worker').toBe(false);
  for (const [where, preview] of [['trabajador', previews.worker], ['pagina', previews.page]] as const) {
    expectLikeReference(pngOf(preview), info, `vista-previa-${where}`, { off: 0.001, mean: 1.5 });
  }
});
