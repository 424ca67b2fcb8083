import { describe, expect, it } from 'vitest';
import { bubbleWidth, placeBubble } from './bubblePlace';

const PHONE = { width: 390, height: 844 };
const PC = { width: 1280, height: 800 };

describe('where the tour’s bubble goes', () => {
  it.each([
    [390, 366],
    [639, 615],
    [640, 430],
    [440, 416],
  ])('at a window %i px wide it is %i px wide', (w, width) => {
    expect(bubbleWidth(w)).toBe(width);
  });

  it.each([
    ['a phone, target at the top: full width at the bottom', PHONE, { x: 12, y: 80, width: 366, height: 120 }, null, 'bottom', { x: 12, y: 632 }],
    ['a phone, target at the bottom: at the top', PHONE, { x: 12, y: 600, width: 366, height: 120 }, null, 'top', { x: 12, y: 12 }],
    ['a PC, no target: bottom right', PC, null, null, 'bottom-right', { x: 834, y: 584 }],
    ['a PC, target bottom right: bottom left', PC, { x: 900, y: 600, width: 200, height: 100 }, null, 'bottom-left', { x: 16, y: 584 }],
    ['a PC, the current corner still clear: it stays', PC, { x: 900, y: 600, width: 200, height: 100 }, 'top-left', 'top-left', { x: 16, y: 16 }],
  ] as const)('%s', (_, view, target, current, corner, at) => {
    const place = placeBubble(view, 200, target, current);
    expect(place.corner).toBe(corner);
    expect({ x: place.box.x, y: place.box.y }).toEqual(at);
    expect(place.mascotRight).toBe(corner.endsWith('right'));
  });

  it('takes the corner that covers the least when every one covers the target', () => {
    const whole = { x: 0, y: 0, width: 1280, height: 700 };
    const place = placeBubble(PC, 200, whole, null);
    expect(place.corner).toMatch(/^bottom/);
  });
});
