// The pieces the report pictures are drawn with: boxes, texts, the header, the
// figure tiles, section headings, share bars, ranking rows and the footer.
// Coordinates in pixels of the 1080-wide picture; a text's y is its baseline.
import { dayTimeText, money, qtyText } from '../../session/format';
import type { TopProduct } from '../figures';

export const PICTURE = {
  width: 1080,
  margin: 56,
  /** 1080 − 2 × 56. */
  content: 968,
  // Inter is the typeface the application carries, so the pictures look the
  // same on every device; the rest only stands in for characters it lacks.
  font: 'Inter, "Segoe UI", system-ui, -apple-system, Roboto, Arial, sans-serif',
  quality: 0.92,
} as const;

export const INK = {
  ink: '#0f172a',
  mute: '#64748b',
  line: '#e2e8f0',
  panel: '#f8fafc',
  brand: '#4f46e5',
  ok: '#059669',
  bad: '#e11d48',
  warn: '#d97706',
} as const;

/** What the pictures draw with: the members a page's canvas and a worker's OffscreenCanvas share. */
export type Ctx = Pick<
  CanvasRenderingContext2D,
  | 'beginPath'
  | 'closePath'
  | 'createLinearGradient'
  | 'fill'
  | 'fillRect'
  | 'fillStyle'
  | 'fillText'
  | 'font'
  | 'lineTo'
  | 'lineWidth'
  | 'measureText'
  | 'moveTo'
  | 'roundRect'
  | 'stroke'
  | 'strokeStyle'
  | 'textAlign'
  | 'textBaseline'
>;

export function roundedBox(ctx: Ctx, x: number, y: number, w: number, h: number, radius: number, fill?: string, stroke?: string): void {
  ctx.beginPath();
  ctx.roundRect(x, y, w, h, radius);
  if (fill) {
    ctx.fillStyle = fill;
    ctx.fill();
  }
  if (stroke) {
    ctx.strokeStyle = stroke;
    ctx.lineWidth = 2;
    ctx.stroke();
  }
}

export interface TextStyle {
  size: number;
  weight?: number;
  color?: string;
  align?: CanvasTextAlign;
  /** Widest the text may be: it loses characters at its end, marked with "…". */
  max?: number;
}

/** The text cut to a width: while too wide, its last two characters become "…". */
export function fitted(ctx: Pick<Ctx, 'measureText'>, text: string, max: number): string {
  let chars = Array.from(text);
  let shown = text;
  while (ctx.measureText(shown).width > max && chars.length > 1) {
    chars = [...chars.slice(0, -2), '…'];
    shown = chars.join('');
  }
  return shown;
}

export function text(ctx: Ctx, s: string, x: number, y: number, style: TextStyle): void {
  ctx.font = `${style.weight ?? 400} ${style.size}px ${PICTURE.font}`;
  ctx.fillStyle = style.color ?? INK.ink;
  ctx.textAlign = style.align ?? 'left';
  ctx.textBaseline = 'alphabetic';
  ctx.fillText(style.max === undefined ? s : fitted(ctx, s, style.max), x, y);
}

export function header(ctx: Ctx, shop: string, title: string, subtitle: string): void {
  const gradient = ctx.createLinearGradient(0, 0, PICTURE.width, 220);
  gradient.addColorStop(0, '#0f172a');
  gradient.addColorStop(1, '#3730a3');
  ctx.fillStyle = gradient;
  ctx.fillRect(0, 0, PICTURE.width, 220);
  const max = PICTURE.content;
  text(ctx, shop.toLocaleUpperCase('es-AR'), 56, 70, { size: 24, weight: 700, color: '#a5b4fc', max });
  text(ctx, title, 56, 140, { size: 56, weight: 800, color: '#ffffff', max });
  text(ctx, subtitle, 56, 190, { size: 28, color: '#cbd5e1', max });
}

export function tile(ctx: Ctx, x: number, y: number, w: number, h: number, label: string, value: string, color: string, note?: string): void {
  roundedBox(ctx, x, y, w, h, 22, INK.panel, INK.line);
  text(ctx, label, x + 28, y + 46, { size: 24, weight: 600, color: INK.mute });
  text(ctx, value, x + 28, y + 106, { size: 52, weight: 800, color, max: w - 56 });
  if (note) text(ctx, note, x + 28, y + h - 20, { size: 22, color: INK.mute, max: w - 56 });
}

/** A section's heading and its rule; gives where its content starts. */
export function section(ctx: Ctx, y: number, title: string): number {
  text(ctx, title, 56, y, { size: 30, weight: 800 });
  ctx.fillStyle = INK.line;
  ctx.fillRect(56, y + 16 - 1, PICTURE.content, 2);
  return y + 52;
}

/** Rows of a label and its share of a whole, each with a bar; gives where the next content starts. */
export function shareBars(ctx: Ctx, y: number, rows: readonly [string, number][], whole: number, color: string): number {
  for (const [label, amount] of rows) {
    const share = whole > 0 ? amount / whole : 0;
    text(ctx, label, 56, y + 26, { size: 26, weight: 600, max: 600 });
    text(ctx, `${money(amount)}  ·  ${Math.round(share * 100)}%`, 1024, y + 26, { size: 26, weight: 600, color: INK.mute, align: 'right' });
    roundedBox(ctx, 56, y + 40, PICTURE.content, 16, 8, INK.line);
    if (share > 0) roundedBox(ctx, 56, y + 40, Math.max(16, PICTURE.content * Math.min(1, share)), 16, 8, color);
    y += 92;
  }
  return y;
}

/** The best-selling products, one row each; gives where the next content starts. */
export function rankingRows(ctx: Ctx, y: number, top: readonly TopProduct[]): number {
  top.forEach((p, i) => {
    text(ctx, `${i + 1}.`, 56, y + 24, { size: 26, weight: 800, color: INK.brand });
    text(ctx, p.name, 100, y + 24, { size: 26, weight: 600, max: 560 });
    text(ctx, `${qtyText(p.qty)} u.`, 834, y + 24, { size: 26, color: INK.mute, align: 'right' });
    text(ctx, money(p.revenue), 1024, y + 24, { size: 26, weight: 700, align: 'right' });
    y += 52;
  });
  return y;
}

export function footer(ctx: Ctx, height: number, person: string, now: Date): void {
  ctx.fillStyle = INK.panel;
  ctx.fillRect(0, height - 70, PICTURE.width, 70);
  text(ctx, `Generado ${dayTimeText(now.toISOString())} por ${person}`, 540, height - 28, {
    size: 22,
    color: INK.mute,
    align: 'center',
    max: PICTURE.content,
  });
}

/** A triangle pointing up or down, drawn rather than written: not every device has the sign. */
export function triangle(ctx: Ctx, x: number, baseline: number, size: number, up: boolean, color: string): void {
  const w = size * 0.7;
  const h = size * 0.6;
  ctx.beginPath();
  if (up) {
    ctx.moveTo(x, baseline);
    ctx.lineTo(x + w, baseline);
    ctx.lineTo(x + w / 2, baseline - h);
  } else {
    ctx.moveTo(x, baseline - h);
    ctx.lineTo(x + w, baseline - h);
    ctx.lineTo(x + w / 2, baseline);
  }
  ctx.closePath();
  ctx.fillStyle = color;
  ctx.fill();
}
