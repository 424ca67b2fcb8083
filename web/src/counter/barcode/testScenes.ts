/// <reference types="node" />
// Test support: photos of barcodes as a phone hands them over when things go
// wrong. Each code is a crisp rendering laid into the photo through a
// perspective mapping (turned, tilted, foreshortened); the camera then averages
// each pixel over its area (so small photos lose edges the way real ones do),
// blurs, meets uneven light and glare, and adds sensor noise. Everything comes
// from a seed, so every run sees the same photos.
import type { Pixels } from './decodeImage';
import type { PictureCopies } from './readPicture';
import { renderBarcode, type Symbology } from './testImages';
import { seededRandom } from '../../data/seededRandom';
import { checkDigitFor } from '../../session/records/checkDigit';

export interface Placement {
  symbology: Symbology;
  text: string;
  /** Centre of the code, as fractions of the photo's width and height. */
  x: number;
  y: number;
  /** Width of the whole rendering (quiet zones included) as a fraction of the photo's width. */
  size: number;
  /** Turn in degrees, clockwise on screen. */
  angle: number;
  /** Perspective: the right edge is this much taller than the left (0 = none, 0.3 = 30 %). */
  tilt: number;
}

export interface Scene {
  width: number;
  height: number;
  codes: Placement[];
  /** Standard deviation of the lens blur, in photo pixels. */
  blur: number;
  ink: number;
  paper: number;
  /** Light falling off across the photo: the far corner is this much darker (0 … 1). */
  shade: number;
  /** A bright spot (centre as fractions, radius as a fraction of the width, strength 0 … 1). */
  glare?: { x: number; y: number; radius: number; strength: number };
  noise: number;
  seed: number;
}

const SUPERSAMPLE = 3;

/** The photo of the scene. */
export async function shootScene(scene: Scene): Promise<Pixels> {
  const { width, height } = scene;
  const layers = await Promise.all(scene.codes.map(async (c) => layer(c, await renderBarcode(c.symbology, c.text, 2), scene)));
  let grey: Float64Array<ArrayBuffer> = new Float64Array(width * height);
  const step = 1 / SUPERSAMPLE;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      let sum = 0;
      for (let sy = 0; sy < SUPERSAMPLE; sy++) {
        for (let sx = 0; sx < SUPERSAMPLE; sx++) {
          const px = x + (sx + 0.5) * step;
          const py = y + (sy + 0.5) * step;
          let level = 1;
          for (const l of layers) level = Math.min(level, l(px, py));
          sum += level;
        }
      }
      grey[y * width + x] = sum / (SUPERSAMPLE * SUPERSAMPLE);
    }
  }
  if (scene.blur > 0) grey = gaussianBlur(grey, width, height, scene.blur);
  const random = seededRandom(scene.seed);
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = y * width + x;
      const light = 1 - scene.shade * ((x / width + y / height) / 2);
      let v = (scene.ink + (scene.paper - scene.ink) * grey[i]!) * light;
      if (scene.glare) {
        const g = scene.glare;
        const d = Math.hypot(x / width - g.x, (y - g.y * height) / width) / g.radius;
        v += (255 - v) * g.strength * Math.exp(-d * d);
      }
      v += (random() * 2 - 1) * scene.noise;
      data.set([v, v, v, 255], i * 4);
    }
  }
  return { width, height, data };
}

/** Lightness (0 ink … 1 paper) of one code's rendering at a photo point; paper outside it. */
function layer(c: Placement, rendering: Pixels, scene: Scene): (x: number, y: number) => number {
  const w = c.size * scene.width;
  const h = (w * rendering.height) / rendering.width;
  const rad = (c.angle * Math.PI) / 180;
  const cos = Math.cos(rad);
  const sin = Math.sin(rad);
  const cx = c.x * scene.width;
  const cy = c.y * scene.height;
  const corner = (u: number, v: number): [number, number] => {
    // The right edge grows by `tilt`, the left shrinks by as much: a card turned about its vertical axis.
    const stretch = 1 + c.tilt * u;
    const lx = u * (w / 2) * (1 - Math.abs(c.tilt) / 4);
    const ly = v * (h / 2) * stretch;
    return [cx + cos * lx - sin * ly, cy + sin * lx + cos * ly];
  };
  const toRendering = homography(
    [corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)],
    [
      [0, 0],
      [rendering.width, 0],
      [rendering.width, rendering.height],
      [0, rendering.height],
    ],
  );
  return (x, y) => {
    const [u, v] = toRendering(x, y);
    if (u < 0 || v < 0 || u >= rendering.width || v >= rendering.height) return 1;
    const i = (Math.floor(v) * rendering.width + Math.floor(u)) * 4;
    return rendering.data[i]! / 255;
  };
}

/** The projective mapping that takes the four `from` points to the four `to` points. */
function homography(from: [number, number][], to: [number, number][]): (x: number, y: number) => [number, number] {
  const a: number[][] = [];
  for (let k = 0; k < 4; k++) {
    const [x, y] = from[k]!;
    const [u, v] = to[k]!;
    a.push([x, y, 1, 0, 0, 0, -u * x, -u * y, u]);
    a.push([0, 0, 0, x, y, 1, -v * x, -v * y, v]);
  }
  for (let col = 0; col < 8; col++) {
    let pivot = col;
    for (let r = col + 1; r < 8; r++) if (Math.abs(a[r]![col]!) > Math.abs(a[pivot]![col]!)) pivot = r;
    [a[col], a[pivot]] = [a[pivot]!, a[col]!];
    for (let r = 0; r < 8; r++) {
      if (r === col) continue;
      const f = a[r]![col]! / a[col]![col]!;
      for (let k = col; k < 9; k++) a[r]![k]! -= f * a[col]![k]!;
    }
  }
  const h = a.map((row, i) => row[8]! / row[i]!);
  return (x, y) => {
    const d = h[6]! * x + h[7]! * y + 1;
    return [(h[0]! * x + h[1]! * y + h[2]!) / d, (h[3]! * x + h[4]! * y + h[5]!) / d];
  };
}

function gaussianBlur(grey: Float64Array, width: number, height: number, sigma: number): Float64Array<ArrayBuffer> {
  const r = Math.max(1, Math.ceil(sigma * 3));
  const kernel: number[] = [];
  let total = 0;
  for (let k = -r; k <= r; k++) {
    const w = Math.exp(-(k * k) / (2 * sigma * sigma));
    kernel.push(w);
    total += w;
  }
  const tmp = new Float64Array(grey.length);
  const out = new Float64Array(grey.length);
  const clamp = (v: number, max: number) => Math.min(max, Math.max(0, v));
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      let sum = 0;
      for (let k = -r; k <= r; k++) sum += kernel[k + r]! * grey[y * width + clamp(x + k, width - 1)]!;
      tmp[y * width + x] = sum / total;
    }
  }
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      let sum = 0;
      for (let k = -r; k <= r; k++) sum += kernel[k + r]! * tmp[clamp(y + k, height - 1) * width + x]!;
      out[y * width + x] = sum / total;
    }
  }
  return out;
}

/** A random code of the symbology with a right check digit, as the generator takes it. */
export function randomCode(symbology: 'ean13' | 'upca' | 'ean8', random: () => number): string {
  const length = symbology === 'ean13' ? 12 : symbology === 'upca' ? 11 : 7;
  let body = '';
  // Argentine EAN-13 codes start with 779; the rest are spread over any prefix.
  if (symbology === 'ean13' && random() < 0.5) body = '779';
  while (body.length < length) body += Math.floor(random() * 10);
  return body + checkDigitFor(body);
}

/** What a correct reading gives: UPC-A comes out as 13 digits starting with 0. */
export function expectedRead(symbology: Symbology, text: string): string {
  return symbology === 'upca' ? `0${text}` : text;
}

/**
 * The photo scaled by `factor`, as a canvas draws it: bilinear when enlarging,
 * averaged over each new pixel's area when shrinking.
 */
export function resample(image: Pixels, factor: number): Pixels {
  const width = Math.max(1, Math.round(image.width * factor));
  const height = Math.max(1, Math.round(image.height * factor));
  const data = new Uint8ClampedArray(width * height * 4);
  const grey = (x: number, y: number) => image.data[(y * image.width + x) * 4]!;
  const span = Math.max(1, 1 / factor);
  const taps = Math.max(1, Math.ceil(span));
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      let sum = 0;
      for (let ty = 0; ty < taps; ty++) {
        for (let tx = 0; tx < taps; tx++) {
          const sx = Math.min(image.width - 1.001, Math.max(0, (x + (tx + 0.5) / taps) / factor - 0.5));
          const sy = Math.min(image.height - 1.001, Math.max(0, (y + (ty + 0.5) / taps) / factor - 0.5));
          const x0 = Math.floor(sx);
          const y0 = Math.floor(sy);
          const fx = sx - x0;
          const fy = sy - y0;
          const top = grey(x0, y0) + (grey(x0 + 1, y0) - grey(x0, y0)) * fx;
          const bottom = grey(x0, y0 + 1) + (grey(x0 + 1, y0 + 1) - grey(x0, y0 + 1)) * fx;
          sum += top + (bottom - top) * fy;
        }
      }
      const v = sum / (taps * taps);
      data.set([v, v, v, 255], (y * width + x) * 4);
    }
  }
  return { width, height, data };
}

/** Copies of the photo at the decoders' sizes, as a canvas would draw them. */
export function copiesOf(image: Pixels): PictureCopies {
  const longer = Math.max(image.width, image.height);
  return {
    width: image.width,
    height: image.height,
    pixels(size, maxEnlarge) {
      const factor = Math.min(size / longer, maxEnlarge);
      return factor === 1 ? image : resample(image, factor);
    },
  };
}
