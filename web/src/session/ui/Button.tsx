// Buttons of the application: primary (accent), success, danger and ghost, in
// the sizes normal, large, small and compact, plus square icon buttons.
import type { ButtonHTMLAttributes, ReactNode } from 'react';
import { cn } from './cn';
import { Icon, type IconNode } from './Icon';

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

interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  icon?: IconNode;
  children?: ReactNode;
}

export function Button(props: ButtonProps) {
  const { variant = 'primary', size = 'normal', icon, className, children, type = 'button', ...rest } = props;
  return (
    <button type={type} className={buttonClass(variant, size, className)} {...rest}>
      {icon && <Icon icon={icon} size={size === 'large' ? 22 : 18} />}
      {children}
    </button>
  );
}

interface IconButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  icon: IconNode;
  /** The button's accessible name (and tooltip unless one is given). */
  label: string;
  variant?: ButtonVariant;
}

export function IconButton({ icon, label, variant = 'ghost', className, title, type = 'button', ...rest }: IconButtonProps) {
  return (
    <button
      type={type}
      aria-label={label}
      title={title ?? label}
      className={cn(BASE, VARIANTS[variant], 'size-(--touch) shrink-0 p-0', className)}
      {...rest}
    >
      <Icon icon={icon} size={20} />
    </button>
  );
}
