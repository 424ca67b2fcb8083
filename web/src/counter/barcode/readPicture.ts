// The decoders' turns on one photo: the browser's detector, then the own
// decoder, then the ZXing library, each at a few sizes. Every read goes into one
// pool with its place on the photo, and after each turn the pool is asked for a
// verdict (photoVote): a confirmed code ends the reading (but for the checks
// below), otherwise the next turn adds its reads. A decoder that fails just hands over to the next turn.
import { scanImage, type Pixels } from './decodeImage';
import type { NativeDetector } from './nativeDetector';
import { photoVerdict, type Decoder, type PhotoRead, type PhotoVerdict } from './photoVote';
import { validCode } from './validCode';
import type { RowReader } from './zxing';

const NATIVE_SIZES = [1600, 2400, 1000];
const OWN_SIZES = [1600, 1000, 2400, 700];
const OWN_MAX_ENLARGE = 2;
const ENLARGE_UP_TO = 1600;
const LIBRARY_SIZES = [1600, 1000, 2400];
/** Library rows closer than this share of the photo's height see much the same bars: one read. */
const ROW_BAND = 1 / 32;

/** The photo at a chosen size, for the decoders. */
export interface PictureCopies {
  width: number;
  height: number;
  /** The pixels with the longer side at `size` (enlarged at most `maxEnlarge` times). */
  pixels(size: number, maxEnlarge: number): Pixels | null;
  /** The same as something the browser's detector takes. */
  image?(size: number): CanvasImageSource | null;
}

export interface Decoders {
  native?: NativeDetector | null;
  library?: RowReader | null;
}

/**
 * What the photo says. Once a code is confirmed, each decoder that has not had a
 * turn yet still has its first one: a decoder that reads a second barcode the
 * others missed stops a silent pick of the first.
 */
export async function readPicture(picture: PictureCopies, decoders: Decoders): Promise<PhotoVerdict> {
  const reads: PhotoRead[] = [];
  const tried = new Set<Decoder>();
  let verdict: PhotoVerdict = { kind: 'none' };
  for (const { decoder, read } of turns(picture, decoders)) {
    if (verdict.kind === 'code' && tried.has(decoder)) continue;
    tried.add(decoder);
    try {
      reads.push(...(await read()).filter((r) => validCode(r.code)));
    } catch {
      // A decoder error is no answer; the next turn may still read it.
    }
    verdict = photoVerdict(reads);
  }
  return verdict;
}

interface Turn {
  decoder: Decoder;
  read: () => Promise<PhotoRead[]> | PhotoRead[];
}

function* turns(picture: PictureCopies, { native, library }: Decoders): Generator<Turn> {
  const longer = Math.max(picture.width, picture.height);
  if (longer <= 0) return;
  // Enlarging helps a small photo's thin bars; past the largest size it only costs time.
  const factors = (sizes: number[], maxEnlarge: number) => [
    ...new Set(sizes.map((s) => Math.min(s / longer, Math.max(1, Math.min(maxEnlarge, ENLARGE_UP_TO / longer))))),
  ];
  const back = (factor: number) => (p: [number, number]): [number, number] => [p[0] / factor, p[1] / factor];

  if (native && picture.image) {
    const image = picture.image;
    for (const factor of factors(NATIVE_SIZES, 1)) {
      const read = async (): Promise<PhotoRead[]> => {
        const copy = image(factor * longer);
        if (!copy) return [];
        return (await native.detect(copy)).map((b) => ({
          code: b.rawValue.trim(),
          decoder: 'native',
          line: `${factor}`,
          ...nativeSpan(b.cornerPoints, back(factor)),
        }));
      };
      yield { decoder: 'native', read };
    }
  }
  for (const factor of factors(OWN_SIZES, OWN_MAX_ENLARGE)) {
    const read = (): PhotoRead[] => {
      const pixels = picture.pixels(factor * longer, OWN_MAX_ENLARGE);
      if (!pixels) return [];
      // The same line at another size reads the same pixels: it is one line whatever the size.
      return scanImage(pixels).map((r) => ({
        code: r.code,
        decoder: 'own',
        line: `${r.line}`,
        from: back(factor)(r.from),
        to: back(factor)(r.to),
      }));
    };
    yield { decoder: 'own', read };
  }
  if (library) {
    // Rows of one code closer than a band to a row already counted are that row again.
    const band = Math.max(1, ROW_BAND * picture.height);
    const counted = new Map<string, number[]>();
    const lineOf = (code: string, y: number) => {
      const rows = counted.get(code) ?? [];
      counted.set(code, rows);
      const near = rows.find((row) => Math.abs(row - y) < band);
      if (near !== undefined) return `${near}`;
      rows.push(y);
      return `${y}`;
    };
    for (const factor of factors(LIBRARY_SIZES, 1)) {
      const read = (): PhotoRead[] => {
        const pixels = picture.pixels(factor * longer, 1);
        if (!pixels) return [];
        return library(pixels).map((r) => {
          const from = back(factor)(r.from);
          return { code: r.code, decoder: 'library', line: lineOf(r.code, from[1]), from, to: back(factor)(r.to) };
        });
      };
      yield { decoder: 'library', read };
    }
  }
}

/** The detector's box as the symbol's two ends: the middles of its left and right sides. */
function nativeSpan(
  corners: readonly { x: number; y: number }[] | undefined,
  back: (p: [number, number]) => [number, number],
): Pick<PhotoRead, 'from' | 'to'> {
  if (!corners || corners.length < 4) return { from: [0, 0], to: [0, 0] };
  const [a, b, c, d] = corners as [{ x: number; y: number }, { x: number; y: number }, { x: number; y: number }, { x: number; y: number }];
  return { from: back([(a.x + d.x) / 2, (a.y + d.y) / 2]), to: back([(b.x + c.x) / 2, (b.y + c.y) / 2]) };
}
