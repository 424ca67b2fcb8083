// The camera and photo barcode readers in the real browser, on a page of the real
// server: photos of EAN-13, EAN-8 and UPC-A codes (crisp, upside down, cropped
// small, lost in a big sheet, turned, recompressed as JPEG) and files that hold no
// code; and the live reader on Chromium's fake camera, which plays a video of a
// barcode, and on a camera the person refuses. Chromium on Linux has no barcode
// detector and the offline server no ZXing, so the own decoder does the reading;
// then the same photos and a few harder ones with the ZXing library on the page,
// as on a PC that cached it.
import type { BrowserContext, Page } from '@playwright/test';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PNG } from 'pngjs';
import type { Pixels } from '../src/counter/barcode/decodeImage.ts';
import { photograph, renderBarcode, type Shot, type Symbology } from '../src/counter/barcode/testImages.ts';
import { shootScene, type Scene } from '../src/counter/barcode/testScenes.ts';
import { createRequire } from 'node:module';
import { launchWithCamera, y4m } from './fakeCamera';
import { expect, test, type RunningServer } from './fixtures';
import { pageScript } from './pageScripts';

declare global {
  interface Window {
    /** Codes the live reader delivered, in order. */
    liveCodes: string[];
    liveReader: import('../src/counter/barcode/liveReader.ts').LiveReader;
  }
}

/** A page of the server with the readers on window.norviBarcode. */
async function openReaderPage(context: BrowserContext, server: RunningServer): Promise<Page> {
  const page = await context.newPage();
  await page.goto(server.baseURL + '/');
  await page.addScriptTag({ content: await pageScript('./pageBarcode.ts') });
  return page;
}

function png(image: Pixels): Buffer {
  const out = new PNG({ width: image.width, height: image.height });
  out.data = Buffer.from(Uint8Array.from(image.data));
  return PNG.sync.write(out);
}

const ON_PAPER = { blur: 1, ink: 35, paper: 225, noise: 10, seed: 7 };

/** A rendering of the code, photographed on greyish paper with the given framing. */
async function onPaper(
  symbology: Symbology,
  text: string,
  moduleSize: number,
  framing: Pick<Shot, 'width' | 'height' | 'scale' | 'angle'> & Partial<Shot>,
): Promise<Pixels> {
  return photograph(await renderBarcode(symbology, text, moduleSize), { ...ON_PAPER, ...framing });
}

/** A sheet with soft shading and grain but no code on it. */
function blankSheet(width: number, height: number): Pixels {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const v = 200 + 40 * Math.sin(x / 37) * Math.cos(y / 23) + ((x * 7919 + y * 104729) % 13);
      data.set([v, v, v, 255], (y * width + x) * 4);
    }
  }
  return { width, height, data };
}

interface PhotoCase {
  name: string;
  file: () => Promise<{ bytes: Buffer; type: string }>;
  /** Re-encode the image as a JPEG in the page, as a phone's camera would hand it over. */
  jpeg?: boolean;
  expected: string | null;
}

const asPng = async (image: Pixels | Promise<Pixels>) => ({ bytes: png(await image), type: 'image/png' });

const PHOTOS: PhotoCase[] = [
  { name: 'EAN-13, crisp', file: () => asPng(renderBarcode('ean13', '7790001000019')), expected: '7790001000019' },
  { name: 'EAN-8, crisp', file: () => asPng(renderBarcode('ean8', '96385074')), expected: '96385074' },
  // UPC-A is EAN-13 with a leading 0, and reads so.
  { name: 'UPC-A, crisp', file: () => asPng(renderBarcode('upca', '012345678905')), expected: '0012345678905' },
  {
    name: 'EAN-13 upside down, as JPEG',
    file: () => asPng(onPaper('ean13', '5901234123457', 2, { width: 1200, height: 900, scale: 2, angle: 180 })),
    jpeg: true,
    expected: '5901234123457',
  },
  {
    name: 'EAN-13 turned 12°',
    file: () => asPng(onPaper('ean13', '4006381333931', 3, { width: 900, height: 700, scale: 1.4, angle: 12 })),
    expected: '4006381333931',
  },
  {
    // A tight crop at 1.8 pixels a module: the own decoder reads it only enlarged.
    name: 'EAN-13 cropped small',
    file: () => asPng(onPaper('ean13', '4006381333931', 3, { width: 235, height: 131, scale: 0.6, angle: 0, blur: 0 })),
    expected: '4006381333931',
  },
  {
    // A 6.6-megapixel photo, shrunk before decoding.
    name: 'EAN-13 small in a big sheet',
    file: () => asPng(onPaper('ean13', '7790001000019', 3, { width: 3000, height: 2200, scale: 1.7, angle: 0 })),
    expected: '7790001000019',
  },
  { name: 'a photo without a code', file: () => asPng(blankSheet(800, 600)), expected: null },
  {
    name: 'a text file called a JPEG',
    file: async () => ({ bytes: Buffer.from('esto no es una foto\n'), type: 'image/jpeg' }),
    expected: null,
  },
];

/** The library as the server caches it: its browser build, which sets window.ZXing. */
const ZXING_SCRIPT = createRequire(import.meta.url).resolve('@zxing/library/umd/index.min.js');

const scene = (codes: Scene['codes'], more: Partial<Scene> & Pick<Scene, 'width' | 'height'>): Scene => ({
  blur: 0.7,
  ink: 20,
  paper: 235,
  shade: 0,
  noise: 6,
  seed: 3,
  codes,
  ...more,
});
const at = (symbology: Symbology, text: string, x: number, size: number) => ({ symbology, text, x, y: 0.5, size, angle: 0, tilt: 0 });

/** Photos only worth trying with the library on the page too. */
const HARDER: PhotoCase[] = [
  {
    name: 'UPC-A in a 240 × 240 photo',
    file: () => asPng(shootScene(scene([at('upca', '036000291452', 0.5, 0.9)], { width: 240, height: 240 }))),
    jpeg: true,
    expected: '0036000291452',
  },
  {
    // Whichever code were taken could be the wrong product: none is.
    name: 'two codes in the frame',
    file: () =>
      asPng(
        shootScene(
          scene([at('ean13', '7790001000019', 0.27, 0.46), at('ean8', '96385074', 0.74, 0.4)], { width: 480, height: 360 }),
        ),
      ),
    expected: null,
  },
];

for (const withLibrary of [false, true]) {
  test.describe(withLibrary ? 'photo reader with the ZXing library' : 'photo reader', () => {
    // Drawing and decoding a 6.6-megapixel sheet, every decoder having its turn,
    // takes a while on a busy test machine.
    test.describe.configure({ timeout: 120_000 });
    let page: Page;
    test.beforeAll(async ({ browser, server }) => {
      page = await openReaderPage(await browser.newContext(), server);
      if (withLibrary) {
        await page.addScriptTag({ path: ZXING_SCRIPT });
        expect(await page.evaluate(() => typeof (window as { ZXing?: unknown }).ZXing)).toBe('object');
      }
    });
    test.afterAll(async () => {
      await page.context().close();
    });

    for (const photo of withLibrary ? [...PHOTOS, ...HARDER] : PHOTOS) {
      test(`${photo.name} gives ${photo.expected ?? 'no code'}`, async () => {
        const { bytes, type } = await photo.file();
        const code = await page.evaluate(
          async ({ base64, type, jpeg }) => {
            let file: Blob = new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], 'foto', { type });
            if (jpeg) {
              const bitmap = await createImageBitmap(file);
              const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
              canvas.getContext('2d')!.drawImage(bitmap, 0, 0);
              file = await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.85 });
            }
            return window.norviBarcode.readPhoto(file);
          },
          { base64: bytes.toString('base64'), type, jpeg: photo.jpeg ?? false },
        );
        expect(code).toBe(photo.expected);
      });
    }
  });
}

test.describe('live reader', () => {
  let dir: string;
  let video: string;
  test.beforeAll(async () => {
    dir = mkdtempSync(join(tmpdir(), 'norvi-camera-'));
    video = join(dir, 'codigo.y4m');
    const frame = await onPaper('ean13', '7790001000019', 4, { width: 640, height: 480, scale: 1, angle: 0 });
    writeFileSync(video, y4m(frame, 3));
  });
  test.afterAll(() => {
    rmSync(dir, { recursive: true, force: true });
  });

  test('delivers the filmed code once, and stop() closes the camera', async ({ server }) => {
    const browser = await launchWithCamera(video, true);
    try {
      const page = await openReaderPage(await browser.newContext(), server);
      expect(await page.evaluate(() => window.norviBarcode.cameraAvailable())).toBe(true);
      await page.evaluate(async () => {
        window.liveCodes = [];
        const element = document.createElement('video');
        element.id = 'camara';
        document.body.append(element);
        window.liveReader = await window.norviBarcode.startLiveReader(element, (code) => window.liveCodes.push(code));
      });
      await page.waitForFunction(() => window.liveCodes.length > 0, undefined, { timeout: 15_000 });
      // The camera keeps filming the same code; let both loops have many more turns.
      await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1500)));
      expect(await page.evaluate(() => window.liveCodes)).toEqual(['7790001000019']);

      // After delivery the camera stays open, playing inline and muted, until stop().
      const camera = await page.evaluate(async () => {
        const element = document.getElementById('camara') as HTMLVideoElement;
        const stream = element.srcObject as MediaStream;
        const reader = window.liveReader;
        await reader.setTorch(true); // this camera has none: the refusal is swallowed
        const open = { tracks: stream.getTracks().map((t) => t.readyState), playing: !element.paused };
        reader.stop();
        return {
          open,
          video: { inline: element.playsInline, muted: element.muted },
          hasTorch: reader.hasTorch,
          stopped: { tracks: stream.getTracks().map((t) => t.readyState), attached: element.srcObject !== null },
        };
      });
      expect(camera).toEqual({
        open: { tracks: ['live'], playing: true },
        video: { inline: true, muted: true },
        hasTorch: false,
        stopped: { tracks: ['ended'], attached: false },
      });
    } finally {
      await browser.close();
    }
  });

  test('throws when the camera is refused', async ({ server }) => {
    // The camera exists but the permission prompt is not answered with yes.
    const browser = await launchWithCamera(video, false);
    try {
      const page = await openReaderPage(await browser.newContext(), server);
      const outcome = await page.evaluate(async () => {
        const element = document.createElement('video');
        document.body.append(element);
        try {
          const reader = await window.norviBarcode.startLiveReader(element, () => undefined);
          reader.stop();
          return 'abierta';
        } catch (err) {
          return { name: (err as Error).name, attached: element.srcObject !== null };
        }
      });
      expect(outcome).toEqual({ name: 'NotAllowedError', attached: false });
    } finally {
      await browser.close();
    }
  });
});
