// Where the tour's speech bubble sits: a corner of the window that leaves the
// highlighted element in view. Kept where it is while it does not cover the
// target; else the first corner that does not; else the one covering least.

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

export type Corner = 'bottom' | 'top' | 'bottom-right' | 'bottom-left' | 'top-right' | 'top-left';

export interface Placement {
  corner: Corner;
  box: Box;
  /** The mascot stands on the right of the bubble. */
  mascotRight: boolean;
}

export const NARROW = 640;
const CLEARANCE = 12;

export function bubbleWidth(windowWidth: number): number {
  return windowWidth < NARROW ? windowWidth - 24 : Math.min(430, windowWidth - 32);
}

function edge(windowWidth: number): number {
  return windowWidth < NARROW ? 12 : 16;
}

export function corners(windowWidth: number): Corner[] {
  return windowWidth < NARROW ? ['bottom', 'top'] : ['bottom-right', 'bottom-left', 'top-right', 'top-left'];
}

export function cornerBox(corner: Corner, view: { width: number; height: number }, bubbleHeight: number): Box {
  const width = bubbleWidth(view.width);
  const m = edge(view.width);
  const top = corner.startsWith('top');
  const right = corner.endsWith('right');
  const x = corner === 'bottom' || corner === 'top' ? m : right ? view.width - m - width : m;
  const y = top ? m : view.height - m - bubbleHeight;
  return { x, y, width, height: bubbleHeight };
}

function overlap(a: Box, b: Box): number {
  const w = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x);
  const h = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

export function placeBubble(
  view: { width: number; height: number },
  bubbleHeight: number,
  target: Box | null,
  current: Corner | null,
): Placement {
  const list = corners(view.width);
  const around = target && {
    x: target.x - CLEARANCE,
    y: target.y - CLEARANCE,
    width: target.width + 2 * CLEARANCE,
    height: target.height + 2 * CLEARANCE,
  };
  const cover = (c: Corner) => (around ? overlap(cornerBox(c, view, bubbleHeight), around) : 0);
  let corner: Corner;
  if (current && list.includes(current) && cover(current) === 0) corner = current;
  else corner = list.find((c) => cover(c) === 0) ?? list.reduce((best, c) => (cover(c) < cover(best) ? c : best));
  return { corner, box: cornerBox(corner, view, bubbleHeight), mascotRight: corner.endsWith('right') };
}
