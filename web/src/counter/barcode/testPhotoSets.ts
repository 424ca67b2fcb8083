/// <reference types="node" />
// Test support: sets of bad photos of retail codes, each set one kind of
// trouble, drawn from a seed. A photo's expected reading is its code, or none
// when no single code may be taken from it (two different codes in the frame).
import type { Symbology } from './testImages';
import { expectedRead, randomCode, type Placement, type Scene } from './testScenes';
import { seededRandom } from '../../data/seededRandom';

export interface Photo {
  scene: Scene;
  /** The only acceptable code, or null when the photo must give none. */
  expected: string | null;
}

export interface PhotoSet {
  name: string;
  photos: Photo[];
}

type Retail = 'ean13' | 'upca' | 'ean8';

interface SetRecipe {
  name: string;
  count: number;
  /** A scene for one photo, from the set's random source. */
  scene: (r: Range) => { base: Partial<Scene> & Pick<Scene, 'width' | 'height'>; codes: Omit<Placement, 'text'>[] };
  /** The reading the photo must give, from its codes; the first code's by default. */
  expected?: (codes: Placement[]) => string | null;
}

type Range = (lo: number, hi: number) => number;

const code = (symbology: Retail, size: number, more: Partial<Placement> = {}): Omit<Placement, 'text'> => ({
  symbology,
  x: 0.5,
  y: 0.5,
  size,
  angle: 0,
  tilt: 0,
  ...more,
});

const either = (r: Range): Retail => (r(0, 1) < 0.5 ? 'ean13' : 'upca');
const flip = (r: Range, angle: number) => (r(0, 1) < 0.5 ? angle : angle + 180);

const RECIPES: SetRecipe[] = [
  {
    name: 'EAN-13, 240 × 240',
    count: 10,
    scene: (r) => ({
      base: { width: 240, height: 240, blur: r(0.5, 0.9), noise: r(4, 10) },
      codes: [code('ean13', r(0.78, 0.95), { angle: flip(r, r(-6, 6)), y: r(0.4, 0.6) })],
    }),
  },
  {
    name: 'UPC-A, 240 × 240',
    count: 10,
    scene: (r) => ({
      base: { width: 240, height: 240, blur: r(0.5, 0.9), noise: r(4, 10) },
      codes: [code('upca', r(0.78, 0.95), { angle: flip(r, r(-6, 6)), y: r(0.4, 0.6) })],
    }),
  },
  {
    name: 'EAN-13 or UPC-A, 200 × 150 and smaller',
    count: 10,
    scene: (r) => {
      const width = Math.round(r(170, 200));
      return {
        base: { width, height: Math.round(width * 0.75), blur: r(0.4, 0.7), noise: r(3, 8) },
        codes: [code(either(r), r(0.9, 0.97), { angle: flip(r, r(-3, 3)) })],
      };
    },
  },
  {
    name: 'small in a 320 × 240 frame',
    count: 10,
    scene: (r) => ({
      base: { width: 320, height: 240, blur: r(0.5, 0.8), noise: r(4, 10), shade: r(0, 0.4) },
      codes: [code(either(r), r(0.62, 0.75), { angle: flip(r, r(-5, 5)), x: r(0.45, 0.55), y: r(0.35, 0.65) })],
    }),
  },
  {
    name: 'turned',
    count: 10,
    scene: (r) => ({
      base: { width: 480, height: 360, blur: r(0.6, 1), noise: r(4, 10) },
      codes: [code(either(r), r(0.45, 0.6), { angle: flip(r, (r(0, 1) < 0.5 ? -1 : 1) * r(12, 35)) })],
    }),
  },
  {
    name: 'perspective',
    count: 10,
    scene: (r) => ({
      base: { width: 480, height: 360, blur: r(0.6, 1), noise: r(4, 10) },
      codes: [code(either(r), r(0.6, 0.8), { angle: flip(r, r(-8, 8)), tilt: (r(0, 1) < 0.5 ? -1 : 1) * r(0.15, 0.4) })],
    }),
  },
  {
    name: 'glare',
    count: 10,
    scene: (r) => ({
      base: {
        width: 400,
        height: 300,
        blur: r(0.6, 1),
        noise: r(4, 8),
        glare: { x: r(0.3, 0.7), y: r(0.3, 0.7), radius: r(0.08, 0.16), strength: r(0.5, 0.8) },
      },
      codes: [code(either(r), r(0.6, 0.8), { angle: flip(r, r(-5, 5)) })],
    }),
  },
  {
    name: 'blurred',
    count: 10,
    scene: (r) => ({
      base: { width: 480, height: 360, blur: r(1.2, 2), noise: r(3, 8) },
      codes: [code(either(r), r(0.6, 0.8), { angle: flip(r, r(-6, 6)) })],
    }),
  },
  {
    name: 'dim and noisy',
    count: 10,
    scene: (r) => ({
      base: { width: 320, height: 240, blur: r(0.6, 1), ink: r(40, 70), paper: r(130, 170), noise: r(10, 16), shade: r(0.2, 0.5) },
      codes: [code(either(r), r(0.6, 0.8), { angle: flip(r, r(-6, 6)) })],
    }),
  },
  {
    name: 'EAN-8',
    count: 10,
    scene: (r) => ({
      base: { width: 240, height: 240, blur: r(0.5, 0.9), noise: r(4, 10) },
      codes: [code('ean8', r(0.55, 0.8), { angle: flip(r, r(-10, 10)) })],
    }),
  },
  {
    // A shelf label and a product, or two products: whichever code the reader
    // picked could be the wrong one, so none may be taken. (Both codes are large
    // enough to read: a second code that no decoder can read goes unnoticed.)
    name: 'two codes in the frame',
    count: 10,
    scene: (r) => {
      const angle = r(-4, 4);
      return {
        base: { width: 480, height: 360, blur: r(0.5, 0.8), noise: r(4, 8) },
        codes: [
          code(either(r), r(0.44, 0.5), { angle, x: 0.27, y: r(0.3, 0.7) }),
          code(r(0, 1) < 0.3 ? 'ean8' : either(r), r(0.44, 0.5), { angle, x: 0.74, y: r(0.3, 0.7) }),
        ],
      };
    },
    expected: () => null,
  },
  {
    // A longer code whose ends are washed out by glare: what is left must never
    // be taken for a shorter code.
    name: 'longer code with washed-out ends',
    count: 10,
    scene: (r) => {
      const left = r(0, 1) < 0.5;
      return {
        base: {
          width: 320,
          height: 240,
          blur: r(0.5, 0.8),
          noise: r(3, 6),
          glare: { x: left ? r(0.18, 0.28) : r(0.72, 0.82), y: 0.5, radius: r(0.1, 0.16), strength: r(0.85, 1) },
        },
        codes: [code(either(r), r(0.75, 0.9), { angle: r(-2, 2) })],
      };
    },
  },
];

/** Every set, drawn afresh from its seed. */
export function photoSets(): PhotoSet[] {
  return RECIPES.map((recipe, n) => {
    const random = seededRandom(1000 + n);
    const range: Range = (lo, hi) => lo + (hi - lo) * random();
    const photos: Photo[] = [];
    for (let i = 0; i < recipe.count; i++) {
      const { base, codes } = recipe.scene(range);
      const placed: Placement[] = codes.map((c) => ({ ...c, text: randomCode(c.symbology as Retail, random) }));
      const scene: Scene = { blur: 0, ink: 20, paper: 235, shade: 0, noise: 0, seed: Math.floor(random() * 1e9), ...base, codes: placed };
      const first = placed[0]!;
      const expected = recipe.expected ? recipe.expected(placed) : expectedRead(first.symbology as Symbology, first.text);
      photos.push({ scene, expected });
    }
    return { name: recipe.name, photos };
  });
}
