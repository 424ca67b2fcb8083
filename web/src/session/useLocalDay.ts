// Today's day on the shop's clock (2025-03-14), rendered again when the shop's
// midnight passes, so a screen left open overnight does not keep yesterday's figures.
import { useEffect, useState } from 'react';
import { addDays, dayStart, localDay } from './records/clock';

/** Milliseconds from now to the shop's next midnight, a second late to be clear of the boundary. */
export function msToNextMidnight(now: Date): number {
  return dayStart(addDays(localDay(now), 1)) - now.getTime() + 1000;
}

export function useLocalDay(): string {
  const [day, setDay] = useState(() => localDay(new Date()));
  useEffect(() => {
    const timer = setTimeout(() => setDay(localDay(new Date())), msToNextMidnight(new Date()));
    return () => clearTimeout(timer);
  }, [day]);
  return day;
}
