// What the server has written, read from its journal files: the store's own
// record of every accepted operation, so a test sees exactly what reached disk.
import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';

export interface JournalOp {
  op: string;
  path: string;
  data?: Record<string, unknown>;
}

/** Every operation in the journal of a data folder, in order, batches opened up. */
export async function journalOps(dataDir: string): Promise<JournalOp[]> {
  const dir = join(dataDir, 'diario');
  const ops: JournalOp[] = [];
  for (const name of (await readdir(dir)).sort()) {
    for (const line of (await readFile(join(dir, name), 'utf8')).split('\n')) {
      if (!line.trim()) continue;
      const entry = JSON.parse(line) as JournalOp & { ops?: JournalOp[] };
      ops.push(...(entry.ops ?? [entry]));
    }
  }
  return ops;
}

/** The writes with data to one collection. */
export async function journalWrites(dataDir: string, collection: string): Promise<{ path: string; data: Record<string, unknown> }[]> {
  return (await journalOps(dataDir)).flatMap((op) =>
    op.data && op.path.startsWith(`${collection}/`) ? [{ path: op.path, data: op.data }] : [],
  );
}
