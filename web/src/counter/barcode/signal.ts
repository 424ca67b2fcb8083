import { playTone } from '../tone';

/** Tells the person holding the camera that a code was taken: a buzz and a beep. */
export function signal(): void {
  try {
    if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') navigator.vibrate(60);
  } catch {
    // Some browsers throw instead of ignoring vibration.
  }
  playTone(1000, 0.1, 300);
}
