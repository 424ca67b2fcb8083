import { describe, expect, it } from 'vitest';
import { photoVerdict, type PhotoRead, type PhotoVerdict } from './photoVote';

const UPC = '0036000291452';
const OTHER_UPC = '0036000291469';
const EAN8 = '96385074';

/** A read of `code` on a symbol lying from x0 to x1 along row y. */
const read = (code: string, decoder: PhotoRead['decoder'], line: string, y = 100, x0 = 100, x1 = 400): PhotoRead => ({
  code,
  decoder,
  line,
  from: [x0, y],
  to: [x1, y],
});

describe('photoVerdict', () => {
  it.each<[string, PhotoRead[], PhotoVerdict]>([
    ['nothing read', [], { kind: 'none' }],
    ['a single read of the library', [read(UPC, 'library', '3')], { kind: 'none' }],
    ['the same library row twice (two sizes)', [read(UPC, 'library', '3'), read(UPC, 'library', '3')], { kind: 'none' }],
    ['two library rows apart', [read(UPC, 'library', '3'), read(UPC, 'library', '5', 130)], { kind: 'code', code: UPC }],
    ['two lines of the own decoder', [read(UPC, 'own', '1'), read(UPC, 'own', '2', 110)], { kind: 'code', code: UPC }],
    ['the detector and the own decoder agreeing', [read(UPC, 'native', '1'), read(UPC, 'own', '1')], { kind: 'code', code: UPC }],
    [
      'a confirmed code against a misread of it as often',
      [read(UPC, 'own', '1'), read(UPC, 'own', '2'), read(OTHER_UPC, 'library', '3'), read(OTHER_UPC, 'library', '4')],
      { kind: 'doubtful', codes: [UPC, OTHER_UPC] },
    ],
    [
      'one stray misread against two agreeing reads',
      [read(UPC, 'own', '1'), read(UPC, 'own', '2'), read(OTHER_UPC, 'library', '3')],
      { kind: 'doubtful', codes: [UPC, OTHER_UPC] },
    ],
    [
      'one stray misread against three agreeing reads',
      [read(UPC, 'own', '1'), read(UPC, 'own', '2'), read(UPC, 'library', '7'), read(OTHER_UPC, 'library', '3')],
      { kind: 'code', code: UPC },
    ],
    [
      'a second code in the frame, read once',
      [read(UPC, 'own', '1'), read(UPC, 'own', '2'), read(UPC, 'own', '3'), read(EAN8, 'own', '4', 100, 600, 800)],
      { kind: 'doubtful', codes: [UPC, EAN8] },
    ],
    [
      'two codes in the frame, each confirmed',
      [read(UPC, 'own', '1'), read(UPC, 'own', '2'), read(EAN8, 'own', '1', 100, 600, 800), read(EAN8, 'own', '2', 100, 600, 800)],
      { kind: 'doubtful', codes: [UPC, EAN8] },
    ],
    [
      'an EAN-8 read out of part of a UPC-A',
      [read(UPC, 'library', '1'), read(UPC, 'own', '2'), read(EAN8, 'library', '3', 120, 180, 390), read(EAN8, 'library', '4', 140, 180, 390)],
      { kind: 'code', code: UPC },
    ],
    [
      'an EAN-8 inside a UPC-A read only once gives nothing',
      [read(UPC, 'library', '1'), read(EAN8, 'library', '3', 120, 180, 390), read(EAN8, 'library', '4', 140, 180, 390)],
      { kind: 'none' },
    ],
  ])('%s', (_name, reads, verdict) => {
    expect(photoVerdict(reads)).toEqual(verdict);
  });
});
