import { describe, expect, it } from 'vitest';
import { nextThemePref, parseThemePref, resolveTheme, themeLabel } from './theme';

describe('resolveTheme', () => {
  it.each([
    ['auto', false, 'light'],
    ['auto', true, 'dark'],
    ['light', true, 'light'],
    ['light', false, 'light'],
    ['dark', false, 'dark'],
    ['dark', true, 'dark'],
  ] as const)('%s with system dark=%s gives %s', (pref, systemDark, theme) => {
    expect(resolveTheme(pref, systemDark)).toBe(theme);
  });
});

describe('theme preference', () => {
  it.each([
    [null, 'light'],
    ['', 'light'],
    ['sepia', 'light'],
    ['auto', 'auto'],
    ['dark', 'dark'],
    ['light', 'light'],
  ] as const)('stored %j reads as %s', (stored, pref) => {
    expect(parseThemePref(stored)).toBe(pref);
  });

  it('the toggle steps light, dark, auto and back', () => {
    expect([nextThemePref('light'), nextThemePref('dark'), nextThemePref('auto')]).toEqual(['dark', 'auto', 'light']);
    expect(['auto', 'light', 'dark'].map((p) => themeLabel(p as 'auto'))).toEqual(['Automático', 'Claro', 'Oscuro']);
  });
});
