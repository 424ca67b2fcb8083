// The day greeting and the guided tour: open by themselves when the phase
// becomes "on" (the tour first moves to the catalog counter), remembered in
// the browser once closed, and closed when the shift ends.
import { useLayoutEffect, useMemo, useRef, useState } from 'react';
import { browserStorage } from '../state/storage';
import type { Phase } from '../state/person';
import { markGreeted, markTourDone, overlaysAtStart, readOverlayKeys } from './overlays';
import type { PageId } from './pages';

export function useShellOverlays(phase: Phase, uid: string, known: boolean, go: (page: PageId) => void, tourReady: boolean) {
  const [greeting, setGreeting] = useState(false);
  const [tour, setTour] = useState(false);
  const wasOn = useRef(false);
  const goRef = useRef(go);
  goRef.current = go;

  // Before the browser paints: the application and its greeting or tour appear together.
  useLayoutEffect(() => {
    const on = phase === 'on';
    if (on && !wasOn.current) {
      const keys = readOverlayKeys(browserStorage('session'), browserStorage('local'), uid, new Date());
      const open = overlaysAtStart(known, keys.greetedToday, keys.tourDone, tourReady);
      setGreeting(open.greeting);
      if (open.tour) {
        goRef.current('vender');
        setTour(true);
      }
    }
    if (!on) setTour(false);
    wasOn.current = on;
  }, [phase, uid, known, tourReady]);

  // The same functions from one render to the next: the bars they are handed to are not drawn again.
  const actions = useMemo(
    () => ({
      openGreeting: () => setGreeting(true),
      closeGreeting: () => {
        markGreeted(browserStorage('session'), new Date());
        setGreeting(false);
      },
      openTour: () => setTour(true),
      closeTour: () => {
        markTourDone(browserStorage('local'), uid);
        setTour(false);
        goRef.current('caja');
      },
    }),
    [uid],
  );
  return { greetingOpen: greeting, tourOpen: tour, ...actions };
}
