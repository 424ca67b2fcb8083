// Where the tour step's target is: looked for every 150 ms and on every
// resize (pages draw late, dialogs open), the first of its selectors whose
// element has a size. The first time it is found near an edge of the window
// it is scrolled to the middle. While the person works in a dialog of the page
// (paying the sale the tour asked for), the tour steps aside.
import { useEffect, useState } from 'react';
import type { Box } from './bubblePlace';
import type { TourStep } from './tourSteps';

const LOOK_EVERY_MS = 150;
const EDGE = 70;

function findTarget(selectors: readonly string[]): Element | null {
  for (const selector of selectors) {
    for (const el of document.querySelectorAll(selector)) {
      const r = el.getBoundingClientRect();
      if (r.width > 0 && r.height > 0) return el;
    }
  }
  return null;
}

function sameBox(a: Box | null, b: Box | null): boolean {
  return a === b || (a !== null && b !== null && a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height);
}

function viewSize() {
  return { width: window.innerWidth, height: window.innerHeight };
}

/** A dialog of the page (the payment, a ticket) that the step does not point into: the tour waits behind it. */
function pageDialogOpen(target: Element | null): boolean {
  for (const d of document.querySelectorAll('[role="dialog"][aria-modal="true"]')) {
    if (!target || !d.contains(target)) return true;
  }
  return false;
}

export function useTargetBox(step: TourStep) {
  const [box, setBox] = useState<Box | null>(null);
  const [view, setView] = useState(viewSize);
  const [waiting, setWaiting] = useState(false);
  useEffect(() => {
    let scrolled = false;
    setBox(null);
    const look = () => {
      setView((v) => {
        const now = viewSize();
        return v.width === now.width && v.height === now.height ? v : now;
      });
      const el = findTarget(step.targets);
      setWaiting(pageDialogOpen(el));
      if (!el) {
        setBox(null);
        return;
      }
      const r = el.getBoundingClientRect();
      if (!scrolled) {
        scrolled = true;
        if (r.top < EDGE || r.bottom > window.innerHeight - EDGE) el.scrollIntoView({ behavior: 'smooth', block: 'center' });
      }
      const next = { x: r.x, y: r.y, width: r.width, height: r.height };
      setBox((b) => (sameBox(b, next) ? b : next));
    };
    look();
    const timer = setInterval(look, LOOK_EVERY_MS);
    window.addEventListener('resize', look);
    return () => {
      clearInterval(timer);
      window.removeEventListener('resize', look);
    };
  }, [step]);
  return { box, view, waiting };
}
