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

/**
 * The "add" rule: each numeric field of `data` is added to the present number
 * (a missing or non-numeric one reads as 0), rounded to thousandths (weights
 * keep three decimals, never binary noise) and never below 0.
 */
export function addAmounts(present: unknown, data: unknown): JsonObject {
  const out = { ...(isJsonObject(present) ? present : {}) } as JsonObject;
  if (!isJsonObject(data)) return out;
  for (const key of Object.keys(data)) {
    const amount = data[key];
    if (typeof amount !== 'number' || !Number.isFinite(amount)) continue;
    const old = Object.hasOwn(out, key) ? out[key] : undefined;
    const start = typeof old === 'number' && Number.isFinite(old) ? old : 0;
    setKey(out, key, Math.max(0, Math.round((start + amount) * 1000) / 1000));
  }
  return out;
}
