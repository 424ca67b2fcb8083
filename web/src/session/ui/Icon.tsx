// Draws one icon from its lucide path data. Icons are decoration: the text
// beside them, or the button's label, is what assistive technology reads.
import type { IconNode } from 'lucide';

export type { IconNode };

interface IconProps {
  icon: IconNode;
  size?: number;
  className?: string;
  strokeWidth?: number;
}

// An icon's shapes as markup, made once per icon: a list of rows draws dozens
// of icons, and the browser parses one string faster than React builds each
// shape as an element of its own. The data is the icon set's, never typed text.
const shapes = new WeakMap<IconNode, { __html: string }>();
const escaped = (value: string | number) => String(value).replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);

function shapesOf(icon: IconNode): { __html: string } {
  let html = shapes.get(icon);
  if (!html) {
    const markup = (icon[2] ?? []).map(([tag, attrs]) => `<${tag}${Object.entries(attrs).map(([k, v]) => ` ${k}="${escaped(v)}"`).join('')}/>`);
    shapes.set(icon, (html = { __html: markup.join('') }));
  }
  return html;
}

export function Icon({ icon, size = 20, className, strokeWidth = 2 }: IconProps) {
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
      dangerouslySetInnerHTML={shapesOf(icon)}
    />
  );
}
