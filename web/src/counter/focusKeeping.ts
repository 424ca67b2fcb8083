// A keyboard-wedge reader types like a keyboard: its digits and its Enter must
// reach the scan box wherever the focus was left (a payment button, a card,
// nothing), except where typing means something else: a text field, a
// selector, or an open dialog.

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  altKey: boolean;
  metaKey: boolean;
  /** The element that has the focus, or null. */
  target: EventTarget | null;
}

interface Focused {
  tagName: string;
  type?: string;
  isContentEditable?: boolean;
}

/** Inputs that hold no typed text: keys on them are not meant as text. */
const UNTYPED_INPUTS = new Set(['button', 'submit', 'reset', 'checkbox', 'radio', 'range', 'color', 'file', 'image']);
/** Elements a key presses: Enter or Space on them is somebody's choice. */
const PRESSABLE = new Set(['BUTTON', 'A', 'SUMMARY']);

function focused(target: EventTarget | null): Focused | null {
  if (!target || typeof target !== 'object' || !('tagName' in target)) return null;
  return target as Focused;
}

/** The element takes typed text itself: a text field, a text area, a selector or editable content. */
export function takesText(target: EventTarget | null): boolean {
  const el = focused(target);
  if (!el) return false;
  const tag = el.tagName.toUpperCase();
  if (tag === 'TEXTAREA' || tag === 'SELECT' || el.isContentEditable === true) return true;
  return tag === 'INPUT' && !UNTYPED_INPUTS.has(String(el.type ?? 'text').toLowerCase());
}

function pressable(target: EventTarget | null): boolean {
  const el = focused(target);
  if (!el) return false;
  const tag = el.tagName.toUpperCase();
  return PRESSABLE.has(tag) || (tag === 'INPUT' && UNTYPED_INPUTS.has(String(el.type ?? '').toLowerCase()));
}

/**
 * The key belongs in the scan box: a printable key without Ctrl, Alt or Meta
 * pressed outside any text field (on a button too: a reader's first digit takes
 * the focus to the box, so the rest of its code and its Enter land there and
 * press nothing). Space and Enter on a button stay there: that is a person
 * pressing it. Enter elsewhere on the page goes to the box.
 */
export function keyBelongsToScanBox(press: KeyPress): boolean {
  if (press.ctrlKey || press.altKey || press.metaKey) return false;
  const printable = [...press.key].length === 1; // not "Shift", "F5", "ArrowUp"…
  if (!printable && press.key !== 'Enter') return false;
  if (takesText(press.target)) return false;
  if ((press.key === 'Enter' || press.key === ' ') && pressable(press.target)) return false;
  return true;
}
