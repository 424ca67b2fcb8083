/// <reference types="node" />
import bwipjs from 'bwip-js/node';
import { describe, expect, it } from 'vitest';
import { decodeWidths, findSymbols } from './decodeWidths';

const PX = 3; // pixels a module

/** The symbol's module widths as the generator lays them out, bar first. */
function moduleWidths(bcid: string, text: string): number[] {
  // The named export `raw` is the generator's raw symbology; the default export's `raw` gives widths.
  const [symbol] = bwipjs.raw(bcid, text, '');
  if (!symbol || !('sbs' in symbol)) throw new Error(`no widths for ${bcid} ${text}`);
  return symbol.sbs;
}

interface Line {
  quietBefore?: number;
  quietAfter?: number;
  /** Modules added to every bar and taken from every space (ink spread). */
  spread?: number;
  edit?: (modules: number[]) => void;
}

/** A scan line's widths: light quiet zone, the symbol, light quiet zone. */
function line(bcid: string, text: string, { quietBefore = 10, quietAfter = 10, spread = 0, edit }: Line = {}) {
  const modules = moduleWidths(bcid, text);
  edit?.(modules);
  const symbol = modules.map((w, i) => (w + (i % 2 === 0 ? spread : -spread)) * PX);
  return { widths: [quietBefore * PX, ...symbol, quietAfter * PX], firstDark: false };
}

describe('decodeWidths', () => {
  it.each<[string, string, string, Line, string | null]>([
    ['EAN-13', 'ean13', '7790001000019', {}, '7790001000019'],
    ['EAN-8', 'ean8', '96385074', {}, '96385074'],
    ['UPC-A, as 13 digits', 'upca', '012345678905', {}, '0012345678905'],
    ['bars printed fat', 'ean13', '7790001000019', { spread: 0.45 }, '7790001000019'],
    ['bars printed thin', 'ean8', '96385074', { spread: -0.4 }, '96385074'],
    ['quiet zone of exactly 5 modules', 'ean13', '7790001000019', { quietBefore: 5, quietAfter: 5 }, '7790001000019'],
    ['too little quiet zone before', 'ean13', '7790001000019', { quietBefore: 3 }, null],
    ['too little quiet zone after', 'ean13', '7790001000019', { quietAfter: 3 }, null],
    [
      'a digit changed (check digit fails)',
      'ean13',
      '7790001000019',
      // The last right-hand digit 9 (3112) becomes 0 (3211).
      { edit: (m) => m.splice(52, 4, 3, 2, 1, 1) },
      null,
    ],
    [
      'a centre guard element three modules wide',
      'ean8',
      '96385074',
      { edit: (m) => m.splice(20, 1, 3) },
      null,
    ],
  ])('%s', (_name, bcid, text, shape, expected) => {
    expect(decodeWidths(line(bcid, text, shape))).toBe(expected);
  });

  it('finds the symbol after unrelated elements', () => {
    const { widths } = line('ean13', '4006381333931');
    const clutter = [4, 2, 7, 1, 3];
    expect(decodeWidths({ widths: [...clutter, ...widths], firstDark: true })).toBe('4006381333931');
  });

  it.each<[string, 'before' | 'after']>([
    ['the line starts inside the bars', 'before'],
    ['the line ends inside the bars', 'after'],
  ])('reads nothing when %s (no quiet zone was seen)', (_name, cut) => {
    const { widths } = line('ean8', '96385074');
    const cutWidths = cut === 'before' ? widths.slice(1) : widths.slice(0, -1);
    expect(decodeWidths({ widths: cutWidths, firstDark: cut === 'before' })).toBeNull();
  });

  it('finds both symbols on a line through two codes, with their places', () => {
    const first = line('ean13', '4006381333931').widths;
    const second = line('ean8', '96385074').widths;
    // The two quiet zones where the codes meet are one light element.
    const widths = [...first.slice(0, -1), first.at(-1)! + second[0]!, ...second.slice(1)];
    const found = findSymbols({ widths, firstDark: false });
    expect(found.map((s) => s.code)).toEqual(['4006381333931', '96385074']);
    expect(found[0]!.start).toBeCloseTo(10 * PX);
    expect(found[0]!.end).toBeCloseTo((10 + 95) * PX);
  });
});
