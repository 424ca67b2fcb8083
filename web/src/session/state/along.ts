// Lists worked out again after a small change, along the list of before: a
// window of 5,000 sales that gained one is not read again record by record.
// Items are compared by identity (records and snapshots are never changed in
// place: a change makes a new one), so an item met again has the result it had.

/** Resyncing by position is tried after this many items in a row not found along the list of before. */
const LOST_AFTER = 4;

/**
 * `make` over `next`, taking an item's result from `prevOut` (the results of
 * `prev`, in its order) wherever `next` goes along `prev`: the same items in
 * the same order, some added, removed or replaced. `make` must give the same
 * result for the same item.
 */
export function mapAlong<A, B>(prev: readonly A[], prevOut: readonly B[], next: readonly A[], make: (item: A) => B): B[] {
  const out: B[] = [];
  let where: Map<A, number> | undefined;
  let i = 0;
  let lost = 0;
  for (const item of next) {
    let at = nextAlong(prev, i, item);
    // Several removed, or moved: found by position once the list seems lost.
    if (at < 0 && ++lost > LOST_AFTER) at = (where ??= positions(prev)).get(item) ?? -1;
    if (at < 0) {
      out.push(make(item));
      continue;
    }
    out.push(prevOut[at] as B);
    i = at + 1;
    lost = 0;
  }
  return out;
}

/**
 * The items of `next` that `keep` keeps, given `prevKept`, what it kept of
 * `prev`: an item met along `prev` is kept as it was, without asking `keep`.
 */
export function filterAlong<A>(prev: readonly A[], prevKept: readonly A[], next: readonly A[], keep: (item: A) => boolean): A[] {
  const out: A[] = [];
  let found: { where: Map<A, number>; keptBefore: Int32Array } | undefined;
  let i = 0; // the item of before expected next
  let k = 0; // the first kept item at or after it
  let lost = 0;
  for (const item of next) {
    let at = nextAlong(prev, i, item);
    if (at === i + 1 && k < prevKept.length && prevKept[k] === prev[i]) k++; // the one passed by was kept
    if (at < 0 && ++lost > LOST_AFTER) {
      found ??= { where: positions(prev), keptBefore: keptBefore(prev, prevKept) };
      at = found.where.get(item) ?? -1;
      if (at >= 0) k = found.keptBefore[at] as number;
    }
    if (at < 0) {
      if (keep(item)) out.push(item);
      continue;
    }
    if (k < prevKept.length && prevKept[k] === item) {
      out.push(item);
      k++;
    }
    i = at + 1;
    lost = 0;
  }
  return out;
}

/** Where `item` is in `list` if it comes next from `i`, or right after one removed; -1 when not. */
function nextAlong<A>(list: readonly A[], i: number, item: A): number {
  if (i < list.length && list[i] === item) return i;
  return i + 1 < list.length && list[i + 1] === item ? i + 1 : -1;
}

function positions<A>(list: readonly A[]): Map<A, number> {
  const out = new Map<A, number>();
  list.forEach((item, i) => out.set(item, i));
  return out;
}

/** For each position of `list`, how many of the items before it `kept` holds (it holds some of them, in order). */
function keptBefore<A>(list: readonly A[], kept: readonly A[]): Int32Array {
  const out = new Int32Array(list.length);
  let k = 0;
  list.forEach((item, i) => {
    out[i] = k;
    if (kept[k] === item) k++;
  });
  return out;
}
