// The hooks screens use: the figures of a day or month and the records of a
// range of days, live, with a loading state for periods the device does not hold.
import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { useSession } from '../../session/SessionContext';
import type { PeriodView } from './periods';
import type { PeriodFigures, PeriodRecords, RecordKind } from './types';

/** The figures of a day ("2025-03-05") or a month ("2025-03"), following every change. */
export function usePeriodFigures(prefix: string): PeriodView {
  const { periods } = useSession();
  const version = useSyncExternalStore(periods.subscribe, periods.getVersion);
  const held = periods.figures(prefix);
  const [loaded, setLoaded] = useState<{ prefix: string; view: PeriodView } | null>(null);
  const shown = useRef(loaded);
  shown.current = loaded;
  useEffect(() => {
    if (held) return;
    let live = true;
    // Every change asks again, and a period the change did not touch answers
    // with the figures it had: nothing is set, so the screen does not draw again.
    const show = (figures: PeriodFigures | null) => {
      const before = shown.current;
      if (!live || (before?.prefix === prefix && before.view.figures === figures)) return;
      setLoaded({ prefix, view: { figures, loading: false } });
    };
    periods.load(prefix).then(show, () => show(null));
    return () => {
      live = false;
    };
  }, [periods, prefix, version, held]);
  if (held) return { figures: held, loading: false };
  return loaded?.prefix === prefix ? loaded.view : { figures: null, loading: true };
}

/**
 * The records of the days from `from` to `to`, of the kinds asked for (all by
 * default); null while they are being fetched.
 */
export function usePeriodRecords(from: string, to: string, kind?: RecordKind): { records: PeriodRecords | null; loading: boolean } {
  const { periods } = useSession();
  const version = useSyncExternalStore(periods.subscribe, periods.getVersion);
  const [state, setState] = useState<{ key: string; records: PeriodRecords | null }>({ key: '', records: null });
  const key = `${from}|${to}|${kind ?? ''}|${version}`;
  // Days the device holds are read at once: the page draws them in its first frame.
  const held = useMemo(() => periods.heldRecords(from, to, kind ? [kind] : undefined), [periods, from, to, kind, version]);
  useEffect(() => {
    if (held) return;
    let live = true;
    periods.records(from, to, kind ? [kind] : undefined).then(
      (records) => live && setState({ key, records }),
      () => live && setState({ key, records: null }),
    );
    return () => {
      live = false;
    };
  }, [periods, from, to, kind, key, held]);
  if (held) return { records: held, loading: false };
  if (state.key === key) return { records: state.records, loading: false };
  // While a newer version of the same range comes, the older one stands; another range's records never do.
  const sameRange = state.key.startsWith(`${from}|${to}|${kind ?? ''}|`);
  return { records: sameRange ? state.records : null, loading: true };
}
