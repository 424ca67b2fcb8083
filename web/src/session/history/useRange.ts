// The records of a cut collection for a range of days, for the screens that
// look back further than the device's copy: fetched once, then kept live.
import { useEffect, useState } from 'react';
import type { JsonValue } from '../../data/json';
import { useSession } from '../SessionContext';
import type { WithId } from '../records/types';

export interface RangeView<T> {
  /** Newest first by `field`; null while the first answer is on its way. */
  records: WithId<T>[] | null;
  error: string;
}

/** `range` null: nothing is fetched (the screen shows its recent records). */
export function useRange<T>(collection: string, range: { from: string; to: string } | null, field: string): RangeView<T> {
  const { watchRange } = useSession();
  const [view, setView] = useState<{ key: string; view: RangeView<T> }>({ key: '', view: { records: null, error: '' } });
  const key = range ? `${collection}|${range.from}|${range.to}` : '';
  useEffect(() => {
    if (!range) return;
    return watchRange(collection, range.from, range.to, ({ docs, error }) =>
      setView({ key, view: { records: docs ? newestFirst<T>(docs, field) : null, error: error?.message ?? '' } }),
    );
    // `range` is described by `key`.
  }, [watchRange, key, field]);
  return view.key === key ? view.view : { records: null, error: '' };
}

function newestFirst<T>(docs: ReadonlyMap<string, JsonValue>, field: string): WithId<T>[] {
  const out: WithId<T>[] = [];
  for (const [path, doc] of docs) out.push({ ...(doc as object), id: path.slice(path.indexOf('/') + 1) } as WithId<T>);
  const at = (r: WithId<T>) => String((r as Record<string, unknown>)[field] ?? '');
  return out.sort((a, b) => (at(a) < at(b) ? 1 : at(a) > at(b) ? -1 : 0));
}
