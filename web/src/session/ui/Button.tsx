// Buttons of the application: primary (accent), success, danger and ghost, in
// the sizes normal, large, small and compact, plus square icon buttons.
import type { ButtonHTMLAttributes, MouseEvent, ReactNode } from 'react';
import { buttonClass, iconButtonClass, type ButtonSize, type ButtonVariant } from './buttonClass';
import { Icon, type IconNode } from './Icon';

export { buttonClass, iconButtonClass, type ButtonSize, type ButtonVariant } from './buttonClass';

interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  icon?: IconNode;
  children?: ReactNode;
  /**
   * The button records something (a sale, a withdrawal, a combo): the second
   * click of a double click is ignored, so people who double-click every
   * button record it once and never meet the emptied form's message.
   */
  once?: boolean;
}

/** Whether a click is the second (or later) of a double click; keyboard activation counts 0. */
export function isRepeatClick(e: MouseEvent): boolean {
  return e.detail > 1;
}

export function Button(props: ButtonProps) {
  const { variant = 'primary', size = 'normal', icon, className, children, type = 'button', once = false, onClick, ...rest } = props;
  const click = once
    ? (e: MouseEvent<HTMLButtonElement>) => {
        if (isRepeatClick(e)) {
          e.preventDefault(); // a submit button: no second submit either
          return;
        }
        onClick?.(e);
      }
    : onClick;
  return (
    <button type={type} className={buttonClass(variant, size, className)} onClick={click} {...rest}>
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
      className={iconButtonClass(variant, className)}
      {...rest}
    >
      <Icon icon={icon} size={20} />
    </button>
  );
}
