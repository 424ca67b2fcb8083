// What the server has written, read from its journal files: the store's own
// record of every accepted operation, so a test sees exactly what reached disk.
import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { addAmounts, mergeDoc } from '../src/data/merge.ts';

export interface JournalOp {
  op: string;
  path: string;
  data?: Record<string, unknown>;
}

export type JournalEntry = JournalOp & { ops?: JournalOp[] };

/** Every line of the journal of a data folder, in order: a batch stays one entry. */
export async function journalEntries(dataDir: string): Promise<JournalEntry[]> {
  const dir = join(dataDir, 'diario');
  const entries: JournalEntry[] = [];
  for (const name of (await readdir(dir)).sort()) {
    for (const line of (await readFile(join(dir, name), 'utf8')).split('\n')) {
      if (line.trim()) entries.push(JSON.parse(line) as JournalEntry);
    }
  }
  return entries;
}

/** Every operation in the journal of a data folder, in order, batches opened up. */
export async function journalOps(dataDir: string): Promise<JournalOp[]> {
  return (await journalEntries(dataDir)).flatMap((entry) => entry.ops ?? [entry]);
}

/** The writes with data to one collection. */
export async function journalWrites(dataDir: string, collection: string): Promise<{ path: string; data: Record<string, unknown> }[]> {
  return (await journalOps(dataDir)).flatMap((op) =>
    op.data && op.path.startsWith(`${collection}/`) ? [{ path: op.path, data: op.data }] : [],
  );
}

/**
 * A document as the journal leaves it: its sets, updates, additions and
 * deletions replayed in order, from an empty store (tests that seed it through
 * the server). Undefined when it is absent.
 */
export async function journalDoc(dataDir: string, path: string): Promise<Record<string, unknown> | undefined> {
  let doc: Record<string, unknown> | undefined;
  for (const op of await journalOps(dataDir)) {
    if (op.path !== path) continue;
    if (op.op === 'set') doc = op.data;
    else if (op.op === 'update' && doc) doc = mergeDoc(doc, op.data);
    else if (op.op === 'add' && doc) doc = addAmounts(doc, op.data);
    else if (op.op === 'delete') doc = undefined;
  }
  return doc;
}
