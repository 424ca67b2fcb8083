// Draws one icon from its lucide path data. Icons are decoration: the text
// beside them, or the button's label, is what assistive technology reads.
// An icon's props are constants, so it is drawn once, not on every change of
// the page around it.
import { createElement, memo } from 'react';
import type { IconNode } from 'lucide';

export type { IconNode };

interface IconProps {
  icon: IconNode;
  size?: number;
  className?: string;
  strokeWidth?: number;
}

export const Icon = memo(function Icon({ icon, size = 20, className, strokeWidth = 2 }: IconProps) {
  const children = icon[2] ?? [];
  return (
    <svg
      xmlns="http://www.w3.org/2000/svg"
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={strokeWidth}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
      className={className}
    >
      {children.map(([tag, attrs], i) => createElement(tag, { key: i, ...attrs }))}
    </svg>
  );
});
