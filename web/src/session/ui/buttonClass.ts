// The look of the application's buttons, apart from the components so that a
// page drawn without React (the public price list) uses the same classes.
import { cn } from './cn';

export type ButtonVariant = 'primary' | 'success' | 'danger' | 'ghost';
export type ButtonSize = 'normal' | 'large' | 'small' | 'compact';

const VARIANTS: Record<ButtonVariant, string> = {
  primary: 'bg-accent text-on-color hover:bg-accent-hover',
  success: 'bg-ok text-on-color hover:bg-ok-hover',
  danger: 'bg-danger text-on-color hover:bg-danger-hover focus-visible:outline-danger',
  ghost: 'border border-border bg-surface text-fg hover:bg-surface-2',
};

const SIZES: Record<ButtonSize, string> = {
  normal: 'min-h-(--touch) px-4 text-sm',
  large: 'min-h-(--touch-lg) px-6 text-base',
  small: 'min-h-(--touch) px-3 text-sm',
  compact: 'min-h-(--touch) px-2 text-xs',
};

const BASE =
  'inline-flex items-center justify-center gap-2 rounded-md font-semibold ' +
  'transition-colors duration-(--dur-fast) ease-app disabled:pointer-events-none';

export function buttonClass(variant: ButtonVariant = 'primary', size: ButtonSize = 'normal', className?: string) {
  return cn(BASE, VARIANTS[variant], SIZES[size], className);
}

/** Square icon buttons (IconButton): the icon alone, the label as accessible name. */
export function iconButtonClass(variant: ButtonVariant = 'ghost', className?: string) {
  return cn(BASE, VARIANTS[variant], 'size-(--touch) shrink-0 p-0', className);
}
