// Deciding what a photo says from every read of every decoder. A wrong product
// charged costs more than a photo taken again, so a code is taken only when it
// was read independently at least twice (two scan lines, two rows, two
// decoders) and nothing in the photo speaks against it:
// - a different code read as often at the same place is a misread of one of
//   them, and the photo gives nothing;
// - a code read elsewhere on the photo, even once, is a second barcode in the
//   frame (a shelf label beside a product, two products): the reader cannot know
//   which one is meant, so it gives nothing and the person frames one code;
// - a short code (EAN-8, UPC-E) lying within a longer code's read is a piece of
//   that longer code, never a code of its own.

export type Decoder = 'native' | 'own' | 'library';

export interface PhotoRead {
  code: string;
  decoder: Decoder;
  /** The scan line, row or pass that read it; reads with the same decoder and line are one read. */
  line: string;
  /** The symbol's two ends on the photo, in the photo's own pixels. */
  from: [number, number];
  to: [number, number];
}

export type PhotoVerdict =
  | { kind: 'code'; code: string }
  /** Nothing read twice. */
  | { kind: 'none' }
  /** Reads that disagree: two codes in the frame, or a code and a misread of it. */
  | { kind: 'doubtful'; codes: string[] };

const CONFIRMING_READS = 2;
/** A confirmed code outweighs a different reading at its place only with this many times its reads. */
const OUTWEIGH = 3;

export function photoVerdict(reads: readonly PhotoRead[]): PhotoVerdict {
  const kept = reads.filter((r) => !insideLongerCode(r, reads));
  const byCode = new Map<string, PhotoRead[]>();
  for (const read of kept) {
    const same = byCode.get(read.code) ?? [];
    if (!same.some((s) => s.decoder === read.decoder && s.line === read.line)) same.push(read);
    byCode.set(read.code, same);
  }
  const ranked = [...byCode.entries()].sort((a, b) => b[1].length - a[1].length);
  const confirmed = ranked.filter(([, r]) => r.length >= CONFIRMING_READS);
  if (confirmed.length === 0) return { kind: 'none' };
  if (confirmed.length > 1) return { kind: 'doubtful', codes: confirmed.map(([code]) => code) };
  const [code, its] = confirmed[0]!;
  const others = ranked.filter(([other]) => other !== code);
  // Elsewhere on the photo even one read of another code means another barcode.
  const elsewhere = others.filter(([, r]) => r.some((a) => its.every((b) => !samePlace(a, b))));
  const outweighed = others.filter(([, r]) => its.length < OUTWEIGH * r.length);
  const against = [...new Set([...elsewhere, ...outweighed].map(([other]) => other))];
  if (against.length > 0) return { kind: 'doubtful', codes: [code, ...against] };
  return { kind: 'code', code };
}

/** A read of a short code whose symbol lies within the span of a longer code's read. */
function insideLongerCode(read: PhotoRead, reads: readonly PhotoRead[]): boolean {
  return reads.some((other) => other.code.length > read.code.length && within(read, other));
}

/** Both ends of `inner` lie along `outer`'s span (a little slack), not far off its line. */
function within(inner: PhotoRead, outer: PhotoRead): boolean {
  const [ox, oy] = outer.from;
  const ux = outer.to[0] - ox;
  const uy = outer.to[1] - oy;
  const length = Math.hypot(ux, uy);
  if (length === 0) return false;
  const slack = 0.06 * length;
  // Bars are at most about as tall as the symbol is long.
  const reachAcross = 0.8 * length;
  for (const [x, y] of [inner.from, inner.to]) {
    const along = ((x - ox) * ux + (y - oy) * uy) / length;
    const across = Math.abs((x - ox) * uy - (y - oy) * ux) / length;
    if (along < -slack || along > length + slack || across > reachAcross) return false;
  }
  return true;
}

/** Two reads over the same stretch of the photo: their midpoints closer than half the longer span. */
function samePlace(a: PhotoRead, b: PhotoRead): boolean {
  const mid = (r: PhotoRead) => [(r.from[0] + r.to[0]) / 2, (r.from[1] + r.to[1]) / 2] as const;
  const span = (r: PhotoRead) => Math.hypot(r.to[0] - r.from[0], r.to[1] - r.from[1]);
  const [ax, ay] = mid(a);
  const [bx, by] = mid(b);
  return Math.hypot(ax - bx, ay - by) < 0.5 * Math.max(span(a), span(b));
}
