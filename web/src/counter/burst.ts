// Telling a keyboard-wedge reader from a person: a reader types a whole code in
// a burst, well under 70 ms a key, and often without Enter. A burst that ends in
// six or more digits is submitted by itself once the keys stop for 140 ms; a
// person typing digits by hand is slower and must press Enter.

import { isLongNumber } from './scanText';

export const BURST_GAP_MS = 70;
export const AUTO_SUBMIT_MS = 140;

export interface BurstState {
  /** Time of the previous change of the box, or null before the first. */
  lastChangeAt: number | null;
  /** Every change of this burst came within the gap of the one before. */
  fast: boolean;
}

export const BURST_IDLE: BurstState = { lastChangeAt: null, fast: false };

export interface BurstStep {
  state: BurstState;
  /** Submit the text AUTO_SUBMIT_MS after this change unless another change comes first. */
  autoSubmit: boolean;
}

/** The tracker after the box changed to `text` at time `now` (milliseconds). */
export function burstStep(state: BurstState, text: string, now: number): BurstStep {
  let fast = state.fast;
  if (text.length <= 1) fast = true; // a burst starts on an empty box
  else if (state.lastChangeAt === null || now - state.lastChangeAt > BURST_GAP_MS) fast = false;
  return { state: { lastChangeAt: now, fast }, autoSubmit: fast && isLongNumber(text) };
}
