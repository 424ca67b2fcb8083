import { useCallback, useEffect, useRef, type RefObject } from 'react';
import { keyBelongsToScanBox } from './focusKeeping';

const RETAKE_AFTER_MS = 80;

function isTouchDevice(): boolean {
  return typeof window !== 'undefined' && typeof window.matchMedia === 'function'
    ? window.matchMedia('(pointer: coarse)').matches
    : false;
}

/** A modal dialog is open anywhere on the page (this page's, the shell's, a sheet). */
function modalOpen(): boolean {
  return document.querySelector('[aria-modal="true"]') !== null;
}

/**
 * Keeps the focus on the scan box, except on touch devices (where focusing would
 * pop the on-screen keyboard up all the time), and sends a reader's keys to it
 * wherever the focus was left, on every device (a phone may have a reader too).
 * Returns the box's onBlur handler and the input mode it should ask for.
 */
export function useScanFocus(
  box: RefObject<HTMLInputElement | null>,
  dialogOpen: boolean,
): { onBlur: () => void; inputMode: 'text' | 'none'; refocus: (afterMs?: number) => void } {
  const touch = useRef(isTouchDevice()).current;
  const dialogRef = useRef(dialogOpen);
  const retake = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => {
    dialogRef.current = dialogOpen;
  }, [dialogOpen]);

  useEffect(() => {
    if (!touch) box.current?.focus();
    const onKeyDown = (event: KeyboardEvent) => {
      if (dialogRef.current || !box.current || document.activeElement === box.current || modalOpen()) return;
      // Moving the focus during keydown makes the key itself land in the box.
      const { key, ctrlKey, altKey, metaKey } = event;
      if (keyBelongsToScanBox({ key, ctrlKey, altKey, metaKey, target: document.activeElement })) box.current.focus();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => {
      window.removeEventListener('keydown', onKeyDown, true);
      if (retake.current !== null) clearTimeout(retake.current);
    };
  }, [box, touch]);

  const onBlur = useCallback(() => {
    if (touch) return;
    if (retake.current !== null) clearTimeout(retake.current);
    retake.current = setTimeout(() => {
      retake.current = null;
      const active = document.activeElement;
      if ((!active || active === document.body) && !modalOpen()) box.current?.focus();
    }, RETAKE_AFTER_MS);
  }, [box, touch]);

  // Giving the box the focus by itself would pop a phone's keyboard up over the
  // screen (the done card with the change, for one): on touch devices it waits for a tap.
  const refocus = useCallback(
    (afterMs = 0) => {
      if (touch) return;
      if (afterMs > 0) setTimeout(() => box.current?.focus(), afterMs);
      else box.current?.focus();
    },
    [box, touch],
  );

  return { onBlur, inputMode: touch ? 'text' : 'none', refocus };
}
