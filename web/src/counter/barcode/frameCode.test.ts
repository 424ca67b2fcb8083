import { describe, expect, it } from 'vitest';
import { scanImage } from './decodeImage';
import { frameCode, onlyCode } from './frameCode';
import { shootScene, type Placement, type Scene } from './testScenes';

const at = (symbology: Placement['symbology'], text: string, x: number, size: number): Placement => ({
  symbology,
  text,
  x,
  y: 0.5,
  size,
  angle: 0,
  tilt: 0,
});
const frame = (codes: Placement[]): Scene => ({ width: 640, height: 360, blur: 0.7, ink: 20, paper: 235, shade: 0, noise: 6, seed: 5, codes });

describe('a live frame', () => {
  it.each<[string, Placement[], string | null]>([
    ['one code', [at('ean13', '7790001000019', 0.5, 0.5)], '7790001000019'],
    ['two codes side by side', [at('ean13', '7790001000019', 0.27, 0.44), at('ean8', '96385074', 0.74, 0.34)], null],
  ])('with %s', async (_name, codes, expected) => {
    const image = await shootScene(frame(codes));
    // Every code in view is read: a frame gives none because it sees two, not because it sees nothing.
    expect(new Set(scanImage(image).map((r) => r.code))).toEqual(new Set(codes.map((c) => c.text)));
    expect(frameCode(image)).toBe(expected);
  });

  it.each<[string[], string | null]>([
    [[], null],
    [['7790001000019'], '7790001000019'],
    [['7790001000019', ' 7790001000019'], '7790001000019'],
    [['7790001000019', '96385074'], null],
  ])('from the detector, %j offers %s', (values, expected) => {
    expect(onlyCode(values)).toBe(expected);
  });
});
