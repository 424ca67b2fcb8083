import { describe, expect, it } from 'vitest';
import { decodeImage, decodeLine } from './decodeImage';
import { photograph, renderBarcode, type Shot, type Symbology } from './testImages';

const plain: Shot = { width: 640, height: 420, scale: 1, angle: 0, blur: 0, ink: 0, paper: 255, noise: 0, seed: 1 };

describe('own decoder on rendered barcodes', () => {
  it.each<[string, Symbology, string, Partial<Shot>, string]>([
    ['crisp EAN-13', 'ean13', '7790001000019', {}, '7790001000019'],
    ['EAN-13 upside down', 'ean13', '7790001000026', { angle: 180 }, '7790001000026'],
    [
      'EAN-13 tilted, enlarged, blurred, washed out and noisy',
      'ean13',
      '4006381333931',
      { angle: 7, scale: 1.37, blur: 1, ink: 70, paper: 200, noise: 25, seed: 7 },
      '4006381333931',
    ],
    ['EAN-13 shrunk to 2.4 pixels a module', 'ean13', '5901234123457', { scale: 0.8, noise: 10, seed: 2 }, '5901234123457'],
    ['EAN-13 standing upright', 'ean13', '7790001000118', { angle: 90, width: 420, height: 640 }, '7790001000118'],
    ['EAN-13 tilted the other way', 'ean13', '8412345678905', { angle: -20, scale: 1.2, noise: 15, seed: 3 }, '8412345678905'],
    ['crisp EAN-8', 'ean8', '96385074', {}, '96385074'],
    ['EAN-8 enlarged and blurred', 'ean8', '55123457', { scale: 1.6, blur: 1, noise: 12, seed: 9 }, '55123457'],
    ['EAN-8 upside down and tilted', 'ean8', '40123455', { angle: 184, scale: 1.3, ink: 50, paper: 220 }, '40123455'],
    ['UPC-A reads as 13 digits starting with 0', 'upca', '012345678905', {}, '0012345678905'],
    [
      'UPC-A turned and noisy',
      'upca',
      '036000291452',
      { angle: 95, width: 420, height: 640, scale: 1.5, blur: 1, noise: 20, seed: 5 },
      '0036000291452',
    ],
  ])('%s', async (_name, symbology, text, shot, expected) => {
    const rendering = await renderBarcode(symbology, text);
    expect(decodeImage(photograph(rendering, { ...plain, ...shot }))).toBe(expected);
  });

  it.each<[string, Partial<Shot>]>([
    ['a blank page', { ink: 255 }],
    ['pure noise', { ink: 128, paper: 128, noise: 120, seed: 11 }],
  ])('reads nothing on %s', async (_name, shot) => {
    const rendering = await renderBarcode('ean13', '7790001000019');
    expect(decodeImage(photograph(rendering, { ...plain, ...shot }))).toBeNull();
  });

  it('reads nothing on a symbology it does not know', async () => {
    const rendering = await renderBarcode('code128', 'ABC-12345');
    expect(decodeImage(photograph(rendering, plain))).toBeNull();
  });

  it('reads a mirrored photo, which is the symbol read backwards', async () => {
    const { width, height, data } = photograph(await renderBarcode('ean13', '7790001000019'), plain);
    const mirrored = new Uint8ClampedArray(data.length);
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        for (let c = 0; c < 4; c++) mirrored[(y * width + x) * 4 + c] = data[(y * width + (width - 1 - x)) * 4 + c]!;
      }
    }
    expect(decodeImage({ width, height, data: mirrored })).toBe('7790001000019');
  });

  it('gives nothing for lines too short to hold a symbol', () => {
    expect(decodeLine(new Float64Array(79).fill(200))).toBeNull();
  });
});
