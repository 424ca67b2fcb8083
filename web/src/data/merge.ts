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
