// Long lists draw only the rows in view (plus a margin), so thousands of
// products and a year of movements stay fast on a phone.
import { useEffect, useState, type RefObject } from 'react';
import { useMediaQuery } from '../session/useMediaQuery';

export interface RowWindow {
  start: number;
  end: number;
  before: number;
  after: number;
}

export function rowWindow(scrollTop: number, viewport: number, rowHeight: number, count: number, overscan = 8): RowWindow {
  const first = Math.floor(Math.max(0, scrollTop) / rowHeight);
  const start = Math.min(count, Math.max(0, first - overscan));
  const end = Math.min(count, first + Math.ceil(Math.max(viewport, rowHeight) / rowHeight) + overscan);
  return { start, end: Math.max(start, end), before: start * rowHeight, after: Math.max(0, count - end) * rowHeight };
}

/** The nearest ancestor that scrolls, or null for the document itself. */
function scrollParent(el: HTMLElement): HTMLElement | null {
  for (let p = el.parentElement; p; p = p.parentElement) {
    const overflow = getComputedStyle(p).overflowY;
    if (overflow === 'auto' || overflow === 'scroll') return p;
  }
  return null;
}

/**
 * The rows of a list that are worth drawing now. With `ownScroll` the box is
 * the scrolling element; without it the list scrolls with the page around it
 * (one scroll on a phone, never a scrolling box inside a scrolling page).
 */
export function useRowWindow(
  box: RefObject<HTMLElement | null>,
  rowHeight: number,
  count: number,
  ownScroll = true,
  overscan?: number,
): RowWindow {
  const [view, setView] = useState({ top: 0, height: 800 });
  useEffect(() => {
    const el = box.current;
    if (!el) return;
    const scroller = ownScroll ? el : scrollParent(el);
    const events: EventTarget = scroller ?? window;
    const update = () => {
      if (ownScroll) {
        setView({ top: el.scrollTop, height: el.clientHeight || 800 });
        return;
      }
      // How far the list's top has gone above the top of the visible area.
      const areaTop = scroller ? scroller.getBoundingClientRect().top : 0;
      const height = scroller ? scroller.clientHeight : window.innerHeight;
      setView({ top: Math.max(0, areaTop - el.getBoundingClientRect().top), height: height || 800 });
    };
    update();
    events.addEventListener('scroll', update, { passive: true });
    const resize = new ResizeObserver(update);
    resize.observe(el);
    if (scroller && scroller !== el) resize.observe(scroller);
    return () => {
      events.removeEventListener('scroll', update);
      resize.disconnect();
    };
  }, [box, ownScroll]);
  return rowWindow(view.top, view.height, rowHeight, count, overscan);
}

/** Whether the screen is at least this many pixels wide, following changes. */
export function useWideScreen(min = 768): boolean {
  return useMediaQuery(`(min-width: ${min}px)`);
}
