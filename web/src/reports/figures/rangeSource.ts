// The records of days this device does not hold, read from the PC by range
// (the data layer's older records on demand) and put through the same day
// index as the device's own copy, so a past month's figures come out of the
// same functions as this month's.
import type { Held } from '../../data/cut';
import type { JsonValue } from '../../data/json';
import { LocalCopy } from '../../data/localCopy';
import type { RangeListener } from '../../data/liveRanges';
import { DayIndex } from './dayIndex';
import type { PeriodSource } from './periods';
import type { PeriodRecords } from './types';

type Watch = (collection: string, from: string, to: string, listener: RangeListener) => () => void;

/** The collections of the figures that the first copy cuts. */
const CUT = ['sales', 'expenses', 'withdrawals', 'purchases', 'accountMoves'] as const;

/** One reading of a range: its documents once, then the range is let go. */
function readOnce(watch: Watch, collection: string, from: string, to: string): Promise<ReadonlyMap<string, JsonValue>> {
  return new Promise((resolve, reject) => {
    let stop: (() => void) | undefined;
    let done = false;
    stop = watch(collection, from, to, ({ docs, error }) => {
      if (done || (!docs && !error)) return;
      done = true;
      queueMicrotask(() => stop?.());
      if (docs) resolve(docs);
      else reject(error);
    });
    if (done) stop();
  });
}

export function rangeSource(held: () => Held, watch: Watch): PeriodSource {
  // The days' records as the copy would file them.
  const file = (read: readonly ReadonlyMap<string, JsonValue>[], from: string, to: string): PeriodRecords => {
    const copy = new LocalCopy();
    const all: Record<string, JsonValue> = {};
    for (const docs of read) for (const [path, doc] of docs) all[path] = doc;
    copy.replace(all);
    return new DayIndex(copy).records(from, to);
  };
  return {
    holds(from) {
      const parts = held();
      return CUT.every((c) => {
        const part = parts[c];
        return !part || part.since === '' || (part.day !== '' && from >= part.day);
      });
    },
    async records(from, to): Promise<PeriodRecords> {
      return file(await Promise.all(CUT.map((c) => readOnce(watch, c, from, to))), from, to);
    },
    open(from, to, changed) {
      const stops: (() => void)[] = [];
      let open = true;
      const firsts = CUT.map(
        (c) =>
          new Promise<ReadonlyMap<string, JsonValue>>((resolve, reject) => {
            let answered = false;
            const stop = watch(c, from, to, ({ docs, error }) => {
              if (!open || (!docs && !error)) return;
              if (answered) return changed();
              answered = true;
              if (docs) resolve(docs);
              else reject(error);
            });
            stops.push(stop);
          }),
      );
      return {
        records: Promise.all(firsts).then((read) => file(read, from, to)),
        stop: () => {
          open = false;
          for (const stop of stops) stop();
        },
      };
    },
  };
}
