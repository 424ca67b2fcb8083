import { useEffect, useMemo, useRef, useState } from 'react';
import { randomId } from '../session/records/ids';
import { browserStorage, STORAGE_KEYS } from '../session/state/storage';
import type { Cart } from './cart';
import { PAYMENT_START, type PaymentState } from './payment';
import { keepDraft, releaseDraft, takeDraft, tabIdOf, type DraftPlaces, type SaleDraft } from './saleDraft';

function browserPlaces(prefix: string): DraftPlaces {
  return {
    prefix,
    local: browserStorage('local'),
    tab: browserStorage('session'),
    now: () => Date.now(),
    newTabId: () => randomId(Math.random, Date.now()),
  };
}

/**
 * A counter's sale in progress, kept in the browser for this tab: the draft
 * to start from (read once, when the page opens), `keep` for every change and
 * `clear` for a charged sale, which must never come back. A change is stored
 * just after the scan or the tap that made it, never in its way; a page that
 * goes away stores what is pending first.
 */
export function useSaleDraft(
  uid: string,
  prefix: string = STORAGE_KEYS.saleDraftPrefix,
): {
  restored: SaleDraft | null;
  keep: (cart: Cart, pay: PaymentState) => void;
  clear: () => void;
} {
  const places = useRef<DraftPlaces | null>(null);
  places.current ??= browserPlaces(prefix);
  const [tabId] = useState(() => tabIdOf(places.current as DraftPlaces));
  const [restored] = useState(() => takeDraft(places.current as DraftPlaces, tabId, uid));
  const pending = useRef<{ cart: Cart; pay: PaymentState } | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const draft = useMemo(() => {
    const at = places.current as DraftPlaces;
    const flush = () => {
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
      const next = pending.current;
      pending.current = null;
      if (next) keepDraft(at, tabId, uid, next.cart, next.pay);
    };
    return {
      restored,
      flush,
      keep: (cart: Cart, pay: PaymentState) => {
        pending.current = { cart, pay };
        timer.current ??= setTimeout(flush, 0);
      },
      clear: () => {
        pending.current = null;
        flush();
        keepDraft(at, tabId, uid, [], PAYMENT_START);
      },
    };
  }, [restored, tabId, uid]);

  useEffect(() => {
    const onHide = () => {
      draft.flush();
      releaseDraft(places.current as DraftPlaces, tabId);
    };
    window.addEventListener('pagehide', onHide);
    return () => {
      window.removeEventListener('pagehide', onHide);
      draft.flush(); // leaving the page keeps the sale for when the counter opens again
    };
  }, [draft, tabId]);

  return draft;
}
