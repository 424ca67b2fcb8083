import type { Pixels } from './decodeImage';
import { ZXING_FORMATS } from './formats';

// The ZXing library, when the page loaded it from /vendor/zxing.js (the server
// caches it from the internet, so a shop without connection may not have it).
// Its own image reader stops at the first row that decodes, and one row can
// misread a code into another one with a right check digit; so the library is
// used row by row here, and every row's read is handed over with its place, for
// the photo reader to ask for a second, agreeing read.

interface ResultPoint {
  getX(): number;
  getY(): number;
}

interface ZXingResult {
  getText(): string;
  getBarcodeFormat(): unknown;
  getResultPoints(): ResultPoint[] | null;
}

interface BitArray {
  reverse(): void;
  getSize(): number;
  getBitArray(): Int32Array;
}

interface BinaryBitmap {
  getBlackRow(y: number, row: BitArray | null): BitArray;
}

interface ZXingLibrary {
  RGBLuminanceSource: new (luminances: Uint8ClampedArray, width: number, height: number) => unknown;
  HybridBinarizer: new (source: unknown) => unknown;
  BinaryBitmap: new (binarizer: unknown) => BinaryBitmap;
  MultiFormatOneDReader: new (hints: Map<unknown, unknown>) => {
    decodeRow(y: number, row: BitArray, hints: Map<unknown, unknown>): ZXingResult;
  };
  DecodeHintType: { POSSIBLE_FORMATS: unknown };
  BarcodeFormat: Record<string, unknown>;
}

const ROWS = 96;

/** One row's read: the code (UPC-A as 13 digits, like the own decoder) and its two ends. */
export interface RowRead {
  code: string;
  /** The row, in the image given. */
  row: number;
  from: [number, number];
  to: [number, number];
}

export type RowReader = (image: Pixels) => RowRead[];

/** A reader of rows for the accepted formats; null without the library. */
export function zxingRows(): RowReader | null {
  const library = (globalThis as { ZXing?: Partial<ZXingLibrary> }).ZXing;
  if (!library?.MultiFormatOneDReader || !library.BinaryBitmap || !library.RGBLuminanceSource) return null;
  return zxingRowReader(library as ZXingLibrary);
}

export function zxingRowReader(library: ZXingLibrary): RowReader | null {
  let reader: InstanceType<ZXingLibrary['MultiFormatOneDReader']>;
  const hints = new Map<unknown, unknown>();
  try {
    hints.set(
      library.DecodeHintType.POSSIBLE_FORMATS,
      ZXING_FORMATS.map((name) => library.BarcodeFormat[name]).filter((f) => f !== undefined),
    );
    reader = new library.MultiFormatOneDReader(hints);
  } catch {
    return null;
  }
  const upcA = library.BarcodeFormat.UPC_A;

  /** Every symbol on the row: after each one is found its bars are wiped and the row is read again. */
  const readRow = (y: number, row: BitArray, reversed: boolean): RowRead[] => {
    const found: RowRead[] = [];
    const width = row.getSize();
    for (let tries = 0; tries < 3; tries++) {
      let result: ZXingResult;
      try {
        result = reader.decodeRow(y, row, hints);
      } catch {
        break; // nothing (more) on this row
      }
      const points = result.getResultPoints() ?? [];
      if (points.length < 2) break;
      const xs = points.map((p) => p.getX());
      const left = Math.min(...xs);
      const right = Math.max(...xs);
      const text = result.getText();
      const code = result.getBarcodeFormat() === upcA && /^\d{12}$/.test(text) ? `0${text}` : text;
      const at = (x: number): [number, number] => [reversed ? width - 1 - x : x, y];
      found.push({ code, row: y, from: at(left), to: at(right) });
      wipe(row, left, right);
    }
    return found;
  };

  return (image) => {
    const { width, height } = image;
    const grey = new Uint8ClampedArray(width * height);
    for (let i = 0, j = 0; i < grey.length; i++, j += 4) {
      grey[i] = (77 * image.data[j]! + 150 * image.data[j + 1]! + 29 * image.data[j + 2]!) >> 8;
    }
    let bitmap: BinaryBitmap;
    try {
      bitmap = new library.BinaryBitmap(new library.HybridBinarizer(new library.RGBLuminanceSource(grey, width, height)));
    } catch {
      return [];
    }
    const reads: RowRead[] = [];
    // Rows from the middle outwards, as the library itself goes, about a hundred of
    // them: enough for two rows a band apart to cross any code that spans a few.
    const step = Math.max(1, Math.floor(height / ROWS));
    const middle = height >> 1;
    let row: BitArray | null = null;
    for (let k = 0; k < height; k++) {
      const half = (k + 1) >> 1;
      const y = middle + step * (k % 2 === 0 ? half : -half);
      if (y < 0 || y >= height) break;
      try {
        row = bitmap.getBlackRow(y, row);
      } catch {
        continue;
      }
      const forward = readRow(y, row, false);
      reads.push(...forward);
      if (forward.length > 0) continue;
      row.reverse();
      reads.push(...readRow(y, row, true));
    }
    return reads;
  };
}

/** Clears the row's bits from `left` to `right` (white), so the next read looks past that symbol. */
function wipe(row: BitArray, left: number, right: number): void {
  const bits = row.getBitArray();
  for (let x = Math.max(0, Math.floor(left)); x <= Math.min(row.getSize() - 1, Math.ceil(right)); x++) {
    bits[x >> 5]! &= ~(1 << (x & 31));
  }
}
