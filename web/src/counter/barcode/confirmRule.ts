import { validCode } from './validCode';

// A live camera sees many frames of the same code; one frame can misread a digit
// and still pass the check digit now and then. A code is therefore delivered only
// when two candidates in a row agree, whichever decoder produced them, and only once.

/** A function to offer candidates to; `deliver` is called once with the confirmed code. */
export function confirmRule(deliver: (code: string) => void): (candidate: string | null | undefined) => void {
  let delivered = false;
  let previous = '';
  let count = 0;
  return (candidate) => {
    if (delivered || !candidate) return;
    const code = candidate.trim();
    if (!validCode(code)) return;
    count = code === previous ? count + 1 : 1;
    previous = code;
    if (count >= 2) {
      delivered = true;
      deliver(code);
    }
  };
}
