// The device's theme preference, shared by every theme switch on the page:
// read once at start, applied before the first drawing, stored when chosen.
import { useSyncExternalStore } from 'react';
import { followTheme, parseThemePref, THEME_KEY, type ThemePref } from './theme';
import { browserStorage, readKey, writeKey } from './state/storage';

let pref: ThemePref = 'light';
let stopFollowing: () => void = () => {};
const listeners = new Set<() => void>();

/** Applies the stored preference; call before the first drawing. */
export function startTheme(): void {
  pref = parseThemePref(readKey(browserStorage('local'), THEME_KEY));
  stopFollowing = followTheme(pref);
}

/** Applies and stores a preference (storage failures are ignored). */
export function chooseTheme(next: ThemePref): void {
  pref = next;
  stopFollowing();
  stopFollowing = followTheme(next);
  writeKey(browserStorage('local'), THEME_KEY, next);
  for (const l of [...listeners]) l();
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The preference and a setter. */
export function useThemePref(): [ThemePref, (pref: ThemePref) => void] {
  return [useSyncExternalStore(subscribe, () => pref), chooseTheme];
}
