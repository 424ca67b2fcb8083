// The theme switch of the side bar and the phone header.
import { Monitor, Moon, Sun } from 'lucide';
import { nextThemePref, themeLabel, type ThemePref } from '../theme';
import { useThemePref } from '../themeStore';
import { IconButton } from '../ui/Button';
import type { IconNode } from '../ui/Icon';

const ICONS: Record<ThemePref, IconNode> = { light: Sun, dark: Moon, auto: Monitor };

export function ThemeToggle({ className }: { className?: string }) {
  const [pref, choose] = useThemePref();
  const next = nextThemePref(pref);
  return (
    <IconButton
      icon={ICONS[pref]}
      label={`Tema: ${themeLabel(pref)}. Cambiar a ${themeLabel(next)}`}
      title={`Tema: ${themeLabel(pref)}`}
      onClick={() => choose(next)}
      className={className}
    />
  );
}
