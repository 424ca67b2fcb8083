/// <reference types="node" />
// The photo reader on sets of bad photos (see testPhotoSets): per set, how many
// the own decoder reads alone (a PC that never had internet) and with the ZXing
// library (a PC that cached it). A wrong code is never acceptable; the counts
// below are what the reader reaches today, so a change that reads fewer fails.
import * as ZXing from '@zxing/library';
import { describe, expect, it } from 'vitest';
import type { Pixels } from './decodeImage';
import { readPicture } from './readPicture';
import { photoSets } from './testPhotoSets';
import { copiesOf, shootScene } from './testScenes';
import { zxingRowReader, type RowReader } from './zxing';

/** Reads each set must reach: own decoder alone, and with the library. */
const LEAST: Record<string, [number, number]> = {
  'EAN-13, 240 × 240': [9, 9],
  'UPC-A, 240 × 240': [7, 7],
  'EAN-13 or UPC-A, 200 × 150 and smaller': [7, 7],
  'small in a 320 × 240 frame': [9, 10],
  turned: [10, 10],
  perspective: [8, 10],
  glare: [10, 10],
  blurred: [3, 3],
  'dim and noisy': [2, 2],
  'EAN-8': [10, 10],
  'two codes in the frame': [9, 10],
  'longer code with washed-out ends': [10, 10],
};

/**
 * Known wrong reads of the own decoder alone: in one photo of two codes it reads
 * one code and cannot read the other at all, so it cannot know the other is
 * there. With the library, which reads the second code, the photo gives none.
 */
const OWN_WRONG_KNOWN: Record<string, number> = { 'two codes in the frame': 1 };

interface Tally {
  right: number;
  wrong: number;
  none: number;
}

async function tally(photos: { image: Pixels; expected: string | null }[], library: RowReader | null): Promise<Tally> {
  const t: Tally = { right: 0, wrong: 0, none: 0 };
  for (const { image, expected } of photos) {
    const verdict = await readPicture(copiesOf(image), { library });
    const code = verdict.kind === 'code' ? verdict.code : null;
    if (code === expected) t.right++;
    else if (code === null) t.none++;
    else t.wrong++;
  }
  return t;
}

describe('photo reader on sets of bad photos', () => {
  const library = zxingRowReader(ZXing as never);
  for (const set of photoSets()) {
    it(set.name, async () => {
      const photos = await Promise.all(set.photos.map(async (p) => ({ image: await shootScene(p.scene), expected: p.expected })));
      const own = await tally(photos, null);
      const both = await tally(photos, library);
      const n = photos.length;
      console.log(`${set.name}: own ${own.right}/${n} (${own.wrong} wrong), with library ${both.right}/${n} (${both.wrong} wrong)`);
      expect({ ownWrong: own.wrong, bothWrong: both.wrong }).toEqual({ ownWrong: OWN_WRONG_KNOWN[set.name] ?? 0, bothWrong: 0 });
      const [leastOwn, leastBoth] = LEAST[set.name]!;
      expect(own.right).toBeGreaterThanOrEqual(leastOwn);
      expect(both.right).toBeGreaterThanOrEqual(leastBoth);
    }, 120_000);
  }
});
