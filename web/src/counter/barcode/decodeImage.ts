// The application's own EAN-13 / EAN-8 / UPC-A reader for one image. It samples
// straight lines at a few angles and offsets around the centre (where people aim)
// and accepts a code only once two different lines read it, so a single lucky
// misread never gets through.
import { decodeWidths } from './decodeWidths';
import { elementWidths, type ElementWidths } from './elementWidths';

/** The pixel data of an image, as a canvas's getImageData gives it (RGBA, row by row). */
export interface Pixels {
  width: number;
  height: number;
  data: ArrayLike<number>;
}

const ANGLES = [0, 5, -5, 10, -10, 16, -16, 24, -24, 90, 85, 95, 80, 100, 74, 106, 66, 114];
const OFFSETS = [0, -0.08, 0.08, -0.16, 0.16, -0.24, 0.24, -0.32, 0.32, -0.4, 0.4];
const WINDOW_DIVISORS = [8, 20, 4];
const READS_NEEDED = 2;

export function decodeImage(image: Pixels): string | null {
  const { width, height } = image;
  if (width < 2 || height < 2) return null;
  const grey = greyLevels(image);
  const side = Math.min(width, height);
  const reach = Math.hypot(width, height) / 2;
  const seen = new Map<string, number>();
  for (const angle of ANGLES) {
    const rad = (angle * Math.PI) / 180;
    const dx = Math.cos(rad);
    const dy = Math.sin(rad);
    for (const offset of OFFSETS) {
      const cx = width / 2 - dy * offset * side;
      const cy = height / 2 + dx * offset * side;
      const samples = sampleLine(grey, width, height, cx, cy, dx, dy, reach);
      const code = decodeLine(samples);
      if (!code) continue;
      const reads = (seen.get(code) ?? 0) + 1;
      if (reads >= READS_NEEDED) return code;
      seen.set(code, reads);
    }
  }
  return null;
}

/** The code of one line of samples, read in both directions (an upside-down code reads backwards). */
export function decodeLine(samples: Float64Array): string | null {
  for (const divisor of WINDOW_DIVISORS) {
    const forward = elementWidths(samples, divisor);
    if (!forward) continue;
    const code = decodeWidths(forward) ?? decodeWidths(reversed(forward));
    if (code) return code;
  }
  return null;
}

/**
 * The widths of the same samples read backwards. Smoothing and the centred local
 * mean are symmetric, so reading the reversed samples gives exactly these widths
 * in reverse order; the first one is dark when the last one was.
 */
function reversed({ widths, firstDark }: ElementWidths): ElementWidths {
  const lastDark = (widths.length % 2 === 1) === firstDark;
  return { widths: widths.slice().reverse(), firstDark: lastDark };
}

function greyLevels({ width, height, data }: Pixels): Uint8Array {
  const grey = new Uint8Array(width * height);
  for (let i = 0, j = 0; i < grey.length; i++, j += 4) {
    grey[i] = (77 * data[j]! + 150 * data[j + 1]! + 29 * data[j + 2]!) >> 8;
  }
  return grey;
}

/**
 * Bilinear samples one pixel apart along the line through (cx, cy) with direction
 * (dx, dy), from -reach to +reach. Points without a right and lower neighbour
 * (the last row and column) are outside and skipped.
 */
function sampleLine(
  grey: Uint8Array,
  width: number,
  height: number,
  cx: number,
  cy: number,
  dx: number,
  dy: number,
  reach: number,
): Float64Array {
  const out = new Float64Array(Math.floor(2 * reach) + 1);
  let count = 0;
  for (let t = -reach; t <= reach; t++) {
    const x = cx + t * dx;
    const y = cy + t * dy;
    if (x < 0 || y < 0 || x >= width - 1 || y >= height - 1) continue;
    const x0 = Math.floor(x);
    const y0 = Math.floor(y);
    const fx = x - x0;
    const fy = y - y0;
    const i = y0 * width + x0;
    const top = grey[i]! + (grey[i + 1]! - grey[i]!) * fx;
    const bottom = grey[i + width]! + (grey[i + width + 1]! - grey[i + width]!) * fx;
    out[count++] = top + (bottom - top) * fy;
  }
  return out.subarray(0, count);
}
