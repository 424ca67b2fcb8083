import { afterEach, describe, expect, it } from 'vitest';
import type { Pixels } from './decodeImage';
import { readPicture } from './readPicture';
import { copiesOf } from './testScenes';
import { zxingRows } from './zxing';

const UPC = '036000291452';

/**
 * A stand-in for the cached library: it "reads" the UPC-A on the rows given
 * (forwards only) and nothing elsewhere, as the real one does on a photo where
 * one row happens to misread into a code with a right check digit.
 */
function standIn(rows: number[]) {
  class BitArray {
    constructor(readonly y: number) {}
    reverse() {}
    getSize() {
      return 200;
    }
    getBitArray() {
      return new Int32Array(7);
    }
  }
  let wiped = new Set<number>();
  return {
    RGBLuminanceSource: class {},
    HybridBinarizer: class {},
    BinaryBitmap: class {
      getBlackRow(y: number) {
        wiped = new Set([...wiped].filter((w) => w !== y));
        return new BitArray(y);
      }
    },
    MultiFormatOneDReader: class {
      decodeRow(y: number) {
        if (!rows.includes(y) || wiped.has(y)) throw new Error('no code');
        wiped.add(y);
        const point = (x: number) => ({ getX: () => x, getY: () => y });
        return { getText: () => UPC, getBarcodeFormat: () => 'UPC_A', getResultPoints: () => [point(20), point(180)] };
      }
    },
    DecodeHintType: { POSSIBLE_FORMATS: 'formats' },
    BarcodeFormat: { UPC_A: 'UPC_A', EAN_13: 'EAN_13', EAN_8: 'EAN_8' },
  };
}

/** A plain grey photo: the own decoder finds nothing in it, so only the library speaks. */
const blank: Pixels = { width: 200, height: 200, data: new Uint8ClampedArray(200 * 200 * 4).fill(200) };

describe('the cached library on a photo', () => {
  afterEach(() => {
    delete (globalThis as { ZXing?: unknown }).ZXing;
  });

  it.each<[string, number[], string | null]>([
    ['a single row read is not taken', [100], null],
    ['neighbouring rows are one read, not two', [100, 103, 105], null],
    ['rows apart agreeing are taken, as 13 digits', [100, 140], `0${UPC}`],
  ])('%s', async (_name, rows, expected) => {
    (globalThis as { ZXing?: unknown }).ZXing = standIn(rows);
    const verdict = await readPicture(copiesOf(blank), { library: zxingRows() });
    expect(verdict.kind === 'code' ? verdict.code : null).toBe(expected);
  });

  it('is absent when the page has no library', () => {
    expect(zxingRows()).toBeNull();
  });
});
