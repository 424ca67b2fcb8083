// The few pieces the public price list draws with, as plain DOM: a customer's
// phone runs this view without downloading or starting a framework. Same
// classes and accessible names as the application's components.
import type { IconNode } from 'lucide';
import { iconButtonClass, type ButtonVariant } from '../../session/ui/buttonClass';
import { monogram, shopLogoLabel, STAR_PATH } from '../../session/ui/shopMark';
import { productIcon } from '../../catalog/productIcon';

type Child = Node | string | null | undefined | false;
type Attrs = Record<string, string | number | boolean | undefined>;

/** An element with its attributes (false and undefined left out, true as an empty value) and children. */
export function h<K extends keyof HTMLElementTagNameMap>(tag: K, attrs: Attrs = {}, ...children: Child[]): HTMLElementTagNameMap[K] {
  const el = document.createElement(tag);
  for (const [name, value] of Object.entries(attrs)) {
    if (value === undefined || value === false) continue;
    el.setAttribute(name, value === true ? '' : String(value));
  }
  for (const c of children) if (c !== null && c !== undefined && c !== false) el.append(c);
  return el;
}

const SVG = 'http://www.w3.org/2000/svg';

const drawnIcons = new Map<IconNode, Map<number, SVGSVGElement>>();

/** One icon from its lucide path data; decoration only, the text or label beside it is what is read. Each icon and size is made once and copied after. */
export function icon(node: IconNode, size: number): SVGSVGElement {
  let sizes = drawnIcons.get(node);
  if (!sizes) drawnIcons.set(node, (sizes = new Map()));
  let model = sizes.get(size);
  if (!model) sizes.set(size, (model = newIcon(node, size)));
  return model.cloneNode(true) as SVGSVGElement;
}

function newIcon(node: IconNode, size: number): SVGSVGElement {
  const svg = document.createElementNS(SVG, 'svg');
  const attrs: Record<string, string> = {
    width: String(size),
    height: String(size),
    viewBox: '0 0 24 24',
    fill: 'none',
    stroke: 'currentColor',
    'stroke-width': '2',
    'stroke-linecap': 'round',
    'stroke-linejoin': 'round',
    'aria-hidden': 'true',
    focusable: 'false',
  };
  for (const [k, v] of Object.entries(attrs)) svg.setAttribute(k, v);
  for (const [tag, partAttrs] of node[2] ?? []) {
    const part = document.createElementNS(SVG, tag);
    for (const [k, v] of Object.entries(partAttrs)) part.setAttribute(k, String(v));
    svg.append(part);
  }
  return svg;
}

/** A square button showing only an icon; `label` is its accessible name and tooltip. */
export function iconButton(node: IconNode, label: string, variant: ButtonVariant = 'ghost', className?: string): HTMLButtonElement {
  return h('button', { type: 'button', 'aria-label': label, title: label, class: iconButtonClass(variant, className) }, icon(node, 20));
}

const standIns = new Map<string, HTMLElement>();

/** The icon of a product without a picture, on a grey square (copied, as icon). */
function pictureStandIn(product: { category?: string; name?: string }, size: number): HTMLElement {
  const { name, icon: node } = productIcon(product);
  let model = standIns.get(`${name}/${size}`);
  if (!model) {
    model = h('span', {
      'data-icon': name,
      class: 'inline-flex shrink-0 items-center justify-center rounded-md bg-surface-3 text-fg-muted',
      style: `width:${size}px;height:${size}px`,
    });
    model.append(icon(node, Math.round(size / 2)));
    standIns.set(`${name}/${size}`, model);
  }
  return model.cloneNode(true) as HTMLElement;
}

/** A product's picture at a size, or its icon when it has none or the picture fails to load. */
export function productPicture(product: { image?: string; category?: string; name?: string }, size: number): HTMLElement {
  const src = product.image ?? '';
  if (src === '') return pictureStandIn(product, size);
  const img = h('img', {
    src,
    alt: '',
    loading: 'lazy',
    referrerpolicy: 'no-referrer',
    class: 'shrink-0 rounded-md bg-white object-contain',
    style: `width:${size}px;height:${size}px`,
  });
  img.addEventListener('error', () => img.replaceWith(pictureStandIn(product, size)), { once: true });
  return img;
}

/**
 * The shop's mark: its logo from the catalog route when it has one; otherwise
 * (or when the picture fails) the first letter of the name on an indigo square,
 * with a gold dot for an apostrophe, or the application's star without a name.
 */
export function shopMark(name: string, logo: string, size: number): HTMLElement {
  const label = shopLogoLabel(name);
  const letter = monogram(name);
  const mark = h(
    'span',
    {
      role: 'img',
      'aria-label': label,
      class: 'relative inline-flex shrink-0 items-center justify-center rounded-[22%] bg-mark font-bold text-on-color',
      style: `width:${size}px;height:${size}px;font-size:${size * 0.5}px`,
    },
    letter ? h('span', { 'aria-hidden': 'true' }, letter) : null,
    letter && /['’]/.test(name) ? h('span', { 'aria-hidden': 'true', class: 'absolute top-[14%] right-[14%] size-[18%] rounded-full bg-mark-dot' }) : null,
  );
  if (!letter) {
    const star = document.createElementNS(SVG, 'svg');
    for (const [k, v] of Object.entries({ viewBox: '0 0 24 24', width: String(size * 0.62), height: String(size * 0.62), 'aria-hidden': 'true', focusable: 'false' }))
      star.setAttribute(k, v);
    const path = document.createElementNS(SVG, 'path');
    path.setAttribute('fill', 'currentColor');
    path.setAttribute('d', STAR_PATH);
    star.append(path);
    mark.append(star);
  }
  if (logo === '') return mark;
  // The route serves the picture itself, from this same server.
  const img = h('img', { src: logo, alt: label, class: 'shrink-0 rounded-md object-contain', style: `width:${size}px;height:${size}px` });
  img.addEventListener('error', () => img.replaceWith(mark), { once: true });
  return img;
}
