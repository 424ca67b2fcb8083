// Today's day on the shop's clock (2025-03-14): the session's one value, which
// moves on at the shop's midnight and when the page comes back into view, so a
// screen left open overnight does not keep yesterday's figures.
import { useContext } from 'react';
import { localDay } from './records/clock';
import { SessionContext } from './SessionContext';

export { msToNextMidnight } from './state/dayClock';

export function useLocalDay(): string {
  // Outside a session (a bare component) the day is read as it is drawn.
  return useContext(SessionContext)?.today ?? localDay(new Date());
}
