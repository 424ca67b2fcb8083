// Light or dark: the stored preference may be "auto", which follows the system.
export type ThemePref = 'auto' | 'light' | 'dark';
export type Theme = 'light' | 'dark';

const DARK_QUERY = '(prefers-color-scheme: dark)';
export const THEME_KEY = 'norvi.tema';

/** In the order of the appearance panel. */
export const THEME_CHOICES: readonly { value: ThemePref; label: string; hint: string }[] = [
  { value: 'auto', label: 'Automático', hint: 'Sigue a Windows' },
  { value: 'light', label: 'Claro', hint: 'Para el mostrador de día' },
  { value: 'dark', label: 'Oscuro', hint: 'Para la noche' },
];

export function themeLabel(pref: ThemePref): string {
  return THEME_CHOICES.find((c) => c.value === pref)?.label ?? pref;
}

/** The toggle steps light → dark → auto → light. */
export function nextThemePref(pref: ThemePref): ThemePref {
  return pref === 'light' ? 'dark' : pref === 'dark' ? 'auto' : 'light';
}

/** A stored value; a missing or unknown one counts as light. */
export function parseThemePref(stored: string | null | undefined): ThemePref {
  return stored === 'auto' || stored === 'dark' || stored === 'light' ? stored : 'light';
}

export function resolveTheme(pref: ThemePref, systemPrefersDark: boolean): Theme {
  if (pref === 'auto') return systemPrefersDark ? 'dark' : 'light';
  return pref;
}

/** Sets data-theme and the colour scheme of the root element. */
export function applyTheme(pref: ThemePref): Theme {
  const dark = typeof matchMedia === 'function' && matchMedia(DARK_QUERY).matches;
  const theme = resolveTheme(pref, dark);
  const root = document.documentElement;
  root.setAttribute('data-theme', theme);
  root.style.colorScheme = theme;
  return theme;
}

/** Applies the preference now and again whenever the system scheme changes. */
export function followTheme(pref: ThemePref): () => void {
  applyTheme(pref);
  if (typeof matchMedia !== 'function') return () => {};
  const mq = matchMedia(DARK_QUERY);
  const onChange = () => applyTheme(pref);
  mq.addEventListener('change', onChange);
  return () => mq.removeEventListener('change', onChange);
}
