/// <reference types="node" />
// Test support: barcodes drawn by an independent generator, then photographed
// badly on purpose (scaled, turned, blurred, washed out, noisy) so the own
// decoder is tried on what a camera hands over rather than on perfect pixels.
import { toBuffer } from 'bwip-js/node';
import { PNG } from 'pngjs';
import type { Pixels } from './decodeImage';
import { seededRandom } from '../../data/seededRandom';

export type Symbology = 'ean13' | 'ean8' | 'upca' | 'code128';

/** A crisp rendering: one pixel per module times `moduleSize`, with the digits printed below. */
export async function renderBarcode(symbology: Symbology, text: string, moduleSize = 3): Promise<Pixels> {
  const png = await toBuffer({
    bcid: symbology,
    text,
    scale: moduleSize,
    height: 18,
    includetext: true,
    paddingwidth: 12,
    paddingheight: 6,
    backgroundcolor: 'FFFFFF',
  });
  const image = PNG.sync.read(png);
  return { width: image.width, height: image.height, data: image.data };
}

export interface Shot {
  /** Size of the photo. */
  width: number;
  height: number;
  /** Size of the barcode in the photo relative to its rendering. */
  scale: number;
  /** Turn of the barcode in degrees, clockwise on screen. */
  angle: number;
  /** Radius of a box blur applied twice, in pixels (0 for none). */
  blur: number;
  /** Grey levels of the darkest ink and of the paper. */
  ink: number;
  paper: number;
  /** Amplitude of uniform noise added to every pixel. */
  noise: number;
  /** Seed of the noise, so every run sees the same photo. */
  seed: number;
}

/** The barcode placed at the centre of a photo under the given conditions. */
export function photograph(source: Pixels, shot: Shot): Pixels {
  const { width, height } = shot;
  const rad = (shot.angle * Math.PI) / 180;
  const cos = Math.cos(rad);
  const sin = Math.sin(rad);
  let grey: Float64Array = new Float64Array(width * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      // Back from photo coordinates to the rendering's.
      const px = x + 0.5 - width / 2;
      const py = y + 0.5 - height / 2;
      const sx = (cos * px + sin * py) / shot.scale + source.width / 2 - 0.5;
      const sy = (-sin * px + cos * py) / shot.scale + source.height / 2 - 0.5;
      const level = sourceLevel(source, sx, sy); // 0 ink … 1 paper
      grey[y * width + x] = shot.ink + (shot.paper - shot.ink) * level;
    }
  }
  for (let pass = 0; pass < 2 && shot.blur > 0; pass++) grey = boxBlur(grey, width, height, shot.blur);
  const random = seededRandom(shot.seed);
  const data = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < grey.length; i++) {
    const v = grey[i]! + (random() * 2 - 1) * shot.noise;
    data[i * 4] = v;
    data[i * 4 + 1] = v;
    data[i * 4 + 2] = v;
    data[i * 4 + 3] = 255;
  }
  return { width, height, data };
}

/** Bilinear lightness of the rendering at a point, paper outside it. */
function sourceLevel(source: Pixels, x: number, y: number): number {
  const x0 = Math.floor(x);
  const y0 = Math.floor(y);
  const fx = x - x0;
  const fy = y - y0;
  const at = (xx: number, yy: number) => {
    if (xx < 0 || yy < 0 || xx >= source.width || yy >= source.height) return 1;
    const i = (yy * source.width + xx) * 4;
    return (source.data[i]! + source.data[i + 1]! + source.data[i + 2]!) / 765;
  };
  const top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
  const bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
  return top + (bottom - top) * fy;
}

function boxBlur(grey: Float64Array, width: number, height: number, radius: number): Float64Array {
  const r = Math.round(radius);
  const tmp = new Float64Array(grey.length);
  const out = new Float64Array(grey.length);
  const clamp = (v: number, max: number) => Math.min(max, Math.max(0, v));
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      let sum = 0;
      for (let k = -r; k <= r; k++) sum += grey[y * width + clamp(x + k, width - 1)]!;
      tmp[y * width + x] = sum / (2 * r + 1);
    }
  }
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      let sum = 0;
      for (let k = -r; k <= r; k++) sum += tmp[clamp(y + k, height - 1) * width + x]!;
      out[y * width + x] = sum / (2 * r + 1);
    }
  }
  return out;
}

