// The application's own EAN-13 / EAN-8 / UPC-A reader for one image. It samples
// straight lines at a few angles and offsets around the centre (where people aim)
// and accepts a code only once two different lines read it, so a single lucky
// misread never gets through.
import { findSymbols, type FoundSymbol } from './decodeWidths';
import { edgeWidths } from './edgeWidths';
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
// Edge finding: share of the line's strong slopes, and whether grain is smoothed first.
const EDGE_VARIANTS: readonly [number, boolean][] = [
  [0.25, false],
  [0.12, false],
  [0.25, true],
];
const SENSITIVE_SHARE = 0.12;
// Edges sit where they are: only a small correction for ink spread is tried.
const EDGE_ADJUSTMENTS = [0, 0.12, -0.12];
const READS_NEEDED = 2;

/** A code read on one scan line, and where on the image: its start and end guards' outer edges. */
export interface LineRead {
  code: string;
  /** The line's place in the scanning order: reads on different lines are independent. */
  line: number;
  from: [number, number];
  to: [number, number];
}

/** The code read on two lines of the image, the first to get there; null when none is. */
export function decodeImage(image: Pixels): string | null {
  let result: string | null = null;
  scanLines(image, (read, reads) => {
    if (reads < READS_NEEDED) return false;
    result = read.code;
    return true;
  });
  return result;
}

/**
 * Every read of the image's scan lines, until some code has been read on two
 * lines: the sweep of that angle is then completed, so a second code elsewhere
 * in the frame, or a different reading of the same one, shows up too.
 */
export function scanImage(image: Pixels): LineRead[] {
  const all: LineRead[] = [];
  let settledAngle: number | null = null;
  scanLines(image, (read, reads, angle) => {
    all.push(read);
    if (reads >= READS_NEEDED && settledAngle === null) settledAngle = angle;
    return false;
  }, (angle) => settledAngle !== null && angle !== settledAngle);
  return all;
}

/**
 * Calls `onRead` for each read, in scanning order, with how many lines have read
 * that code so far; it stops when `onRead` says so or before an angle that
 * `stopBefore` refuses.
 */
function scanLines(
  image: Pixels,
  onRead: (read: LineRead, reads: number, angle: number) => boolean,
  stopBefore: (angle: number) => boolean = () => false,
): void {
  const { width, height } = image;
  if (width < 2 || height < 2) return;
  const grey = greyLevels(image);
  const side = Math.min(width, height);
  const reach = Math.hypot(width, height) / 2;
  const seen = new Map<string, number>();
  let line = 0;
  for (const angle of ANGLES) {
    if (stopBefore(angle)) return;
    const rad = (angle * Math.PI) / 180;
    const dx = Math.cos(rad);
    const dy = Math.sin(rad);
    for (const offset of OFFSETS) {
      line++;
      const cx = width / 2 - dy * offset * side;
      const cy = height / 2 + dx * offset * side;
      const { samples, first } = sampleLine(grey, width, height, cx, cy, dx, dy, reach);
      for (const symbol of decodeLineSymbols(samples)) {
        const point = (s: number): [number, number] => [cx + (first + s) * dx, cy + (first + s) * dy];
        const read: LineRead = { code: symbol.code, line, from: point(symbol.start), to: point(symbol.end) };
        const reads = (seen.get(read.code) ?? 0) + 1;
        seen.set(read.code, reads);
        if (onRead(read, reads, angle)) return;
      }
    }
  }
}

/** The code of one line of samples, read in both directions (an upside-down code reads backwards). */
export function decodeLine(samples: Float64Array): string | null {
  return decodeLineSymbols(samples)[0]?.code ?? null;
}

/** The symbols on one line of samples, with their places in samples from the line's start. */
function decodeLineSymbols(samples: Float64Array): FoundSymbol[] {
  const last = samples.length - 1;
  const attempt = (line: ElementWidths | null, adjustments?: number[]): FoundSymbol[] => {
    if (!line) return [];
    const forward = findSymbols(line, adjustments);
    if (forward.length > 0) return forward;
    // Read backwards, a symbol's start in the reversed line is its end in this one.
    return findSymbols(reversed(line), adjustments).map((s) => ({ code: s.code, start: last - s.end, end: last - s.start }));
  };
  // Most lines miss the code: when even the most sensitive edge finding sees too
  // few edges for a symbol, no threshold will find one either.
  const sensitive = edgeWidths(samples, SENSITIVE_SHARE);
  if (!sensitive) return [];
  for (const divisor of WINDOW_DIVISORS) {
    const found = attempt(elementWidths(samples, divisor));
    if (found.length > 0) return found;
  }
  for (const [share, smooth] of EDGE_VARIANTS) {
    const widths = share === SENSITIVE_SHARE && !smooth ? sensitive : edgeWidths(samples, share, smooth);
    const found = attempt(widths, EDGE_ADJUSTMENTS);
    if (found.length > 0) return found;
  }
  return [];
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
 * Bilinear samples one pixel apart (the line crosses the image once, so they are
 * contiguous from `first`) along the line through (cx, cy) with direction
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
): { samples: Float64Array; first: number } {
  const out = new Float64Array(Math.floor(2 * reach) + 1);
  let count = 0;
  let first = 0;
  for (let t = -reach; t <= reach; t++) {
    const x = cx + t * dx;
    const y = cy + t * dy;
    if (x < 0 || y < 0 || x >= width - 1 || y >= height - 1) continue;
    if (count === 0) first = t;
    const x0 = Math.floor(x);
    const y0 = Math.floor(y);
    const fx = x - x0;
    const fy = y - y0;
    const i = y0 * width + x0;
    const top = grey[i]! + (grey[i + 1]! - grey[i]!) * fx;
    const bottom = grey[i + width]! + (grey[i + width + 1]! - grey[i + width]!) * fx;
    out[count++] = top + (bottom - top) * fy;
  }
  return { samples: out.subarray(0, count), first };
}
