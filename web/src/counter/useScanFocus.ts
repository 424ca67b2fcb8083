import { useCallback, useEffect, useRef, type RefObject } from 'react';
import { keyBelongsToScanBox, takesText } from './focusKeeping';

export interface ScanFocusRules {
  /** How long after the box loses the focus it takes it back, when nothing else has it. */
  retakeMs?: number;
  /** Take the focus back this often too, unless a field or a dialog has it (the catalog counter). */
  everyMs?: number;
}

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
  { retakeMs = 80, everyMs }: ScanFocusRules = {},
): { onBlur: () => void; inputMode: 'text' | 'none'; refocus: (afterMs?: number) => void; grab: () => void } {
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
      // Without scrolling: the page stays where the person left it (typing brings the box into view).
      if ((!active || active === document.body) && !modalOpen()) box.current?.focus({ preventScroll: true });
    }, retakeMs);
  }, [box, touch, retakeMs]);

  // Back to the box from a button or a tile, never from another field or a dialog, and
  // without scrolling: a tile pressed far down the list must stay in view.
  const grab = useCallback(() => {
    const active = document.activeElement;
    if (touch || dialogRef.current || !box.current || active === box.current || takesText(active) || modalOpen()) return;
    box.current.focus({ preventScroll: true });
  }, [box, touch]);

  useEffect(() => {
    if (!everyMs || touch) return;
    const timer = setInterval(grab, everyMs);
    return () => clearInterval(timer);
  }, [grab, everyMs, touch]);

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

  return { onBlur, inputMode: touch ? 'text' : 'none', refocus, grab };
}
