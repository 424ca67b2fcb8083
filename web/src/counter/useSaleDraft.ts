import { useEffect, useMemo, useRef, useState } from 'react';
import { randomId } from '../session/records/ids';
import { browserStorage } from '../session/state/storage';
import type { Cart } from './cart';
import { PAYMENT_START, type PaymentState } from './payment';
import { keepDraft, releaseDraft, takeDraft, tabIdOf, type DraftPlaces, type SaleDraft } from './saleDraft';

function browserPlaces(): DraftPlaces {
  return {
    local: browserStorage('local'),
    tab: browserStorage('session'),
    now: () => Date.now(),
    newTabId: () => randomId(Math.random, Date.now()),
  };
}

/**
 * The counter's sale in progress, kept in the browser for this tab: the draft
 * to start from (read once, when the page opens), `keep` for every change and
 * `clear` for a charged sale, which must never come back.
 */
export function useSaleDraft(uid: string): {
  restored: SaleDraft | null;
  keep: (cart: Cart, pay: PaymentState) => void;
  clear: () => void;
} {
  const places = useRef<DraftPlaces | null>(null);
  places.current ??= browserPlaces();
  const [tabId] = useState(() => tabIdOf(places.current as DraftPlaces));
  const [restored] = useState(() => takeDraft(places.current as DraftPlaces, tabId, uid));

  useEffect(() => {
    const onHide = () => releaseDraft(places.current as DraftPlaces, tabId);
    window.addEventListener('pagehide', onHide);
    return () => window.removeEventListener('pagehide', onHide);
  }, [tabId]);

  return useMemo(() => {
    const at = places.current as DraftPlaces;
    return {
      restored,
      keep: (cart: Cart, pay: PaymentState) => keepDraft(at, tabId, uid, cart, pay),
      clear: () => keepDraft(at, tabId, uid, [], PAYMENT_START),
    };
  }, [restored, tabId, uid]);
}
