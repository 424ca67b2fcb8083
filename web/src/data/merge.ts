// The update rule as the browser applies it.
import { deepCopy, isJsonObject, setKey, type JsonObject, type JsonValue } from './json';

/**
 * Merges `data` into `present`: objects merge key by key at any depth; arrays,
 * scalars and null replace. It matches the server's rule except where a
 * present array meets a new object: the array's elements are kept under their
 * index keys ("0", "1", ...) beside the new keys, where the server keeps only
 * the new object. The next snapshot brings the server's form.
 *
 * Data that is not an object merges as an empty object, as on the server.
 * Unchanged branches are shared with `present`, which is never modified.
 */
export function mergeDoc(present: unknown, data: unknown): JsonObject {
  // Spreading an array gives its elements under index keys: the array case.
  const out = { ...(typeof present === 'object' && present !== null ? present : {}) } as JsonObject;
  if (!isJsonObject(data)) return out;
  for (const key of Object.keys(data)) {
    const next = data[key] as JsonValue;
    const old = Object.hasOwn(out, key) ? out[key] : undefined;
    const deeper = isJsonObject(next) && typeof old === 'object' && old !== null;
    setKey(out, key, deeper ? mergeDoc(old, next) : deepCopy(next));
  }
  return out;
}

/** A count after adding an amount: thousandths kept, never below 0; undefined when it does not fit in a number. */
export function addedValue(current: number, amount: number): number | undefined {
  let sum = current + amount;
  if (!Number.isFinite(sum)) return undefined;
  // Beyond this every number is whole in thousandths already.
  if (Math.abs(sum) < 1e15) sum = Math.round(sum * 1000) / 1000;
  return sum > 0 ? sum : 0;
}

/**
 * The document after an "add" (types.ts, OpKind), by the server's rule: each
 * field of `amounts` is added to the present value (a missing or non-numeric
 * one reads as 0), rounded to thousandths (quantities sold by weight keep three
 * decimals, never binary noise), and a result below 0 is stored as 0 (stock and
 * promotion units never go negative). Amounts that are not numbers, or sums
 * that do not fit in a number, leave their field as it is; the server refuses
 * such an add whole. `present` is never modified.
 */
export function addAmounts(present: unknown, amounts: unknown): JsonObject {
  const out = { ...(isJsonObject(present as JsonValue) ? (present as JsonObject) : {}) } as JsonObject;
  if (!isJsonObject(amounts as JsonValue)) return out;
  for (const [key, amount] of Object.entries(amounts as JsonObject)) {
    if (typeof amount !== 'number' || !Number.isFinite(amount)) continue;
    const old = Object.hasOwn(out, key) ? out[key] : undefined;
    const next = addedValue(typeof old === 'number' ? old : 0, amount);
    if (next !== undefined) setKey(out, key, next);
  }
  return out;
}
