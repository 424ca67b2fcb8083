// Today's local day (2025-03-14), rendered again when midnight passes, so a
// screen left open overnight does not keep yesterday's figures.
import { useEffect, useState } from 'react';
import { localDay } from './records/clock';

function msToNextMidnight(now: Date): number {
  const next = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
  return next.getTime() - now.getTime() + 1000; // a second late, clear of the boundary
}

export function useLocalDay(): string {
  const [day, setDay] = useState(() => localDay(new Date()));
  useEffect(() => {
    const timer = setTimeout(() => setDay(localDay(new Date())), msToNextMidnight(new Date()));
    return () => clearTimeout(timer);
  }, [day]);
  return day;
}
