// The scan box keeps the keyboard on desktops: a reader's keystrokes must land
// in it even after the cashier clicked somewhere else on the page.

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  altKey: boolean;
  metaKey: boolean;
  /** The element that has the focus, or null. */
  target: EventTarget | null;
}

const OWN_KEYS = new Set(['INPUT', 'TEXTAREA', 'SELECT', 'BUTTON']);

/** The element takes keys itself: a field, a selector, a button or editable content. */
export function takesKeys(target: EventTarget | null): boolean {
  if (!target || typeof target !== 'object' || !('tagName' in target)) return false;
  const element = target as { tagName: string; isContentEditable?: boolean };
  return OWN_KEYS.has(element.tagName.toUpperCase()) || element.isContentEditable === true;
}

/** A printable key or Enter, without Ctrl, Alt or Meta, pressed outside any field: it belongs in the scan box. */
export function keyBelongsToScanBox(press: KeyPress): boolean {
  if (press.ctrlKey || press.altKey || press.metaKey) return false;
  if (press.key !== 'Enter' && [...press.key].length !== 1) return false; // "Shift", "F5", "ArrowUp"…
  return !takesKeys(press.target);
}
