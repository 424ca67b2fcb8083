// The month's report picture: the statement, the result, expenses by
// category, sales day by day, the comparison with the month before and the
// best sellers.
import { dayText, money } from '../../session/format';
import { daysInMonth } from '../../session/records/clock';
import { monthLabel } from '../dateLabels';
import type { PeriodFigures } from '../figures';
import { percentOneDecimal } from '../summaries';
import { footer, header, INK, PICTURE, rankingRows, roundedBox, section, shareBars, text, triangle, type Ctx } from './canvasPieces';

/** The figures the month picture reads: only these travel to the picture worker. */
export const MONTH_PICTURE_FIGURES = [
  'revenue',
  'count',
  'ticket',
  'cogs',
  'gross',
  'marginGross',
  'expTotal',
  'ownCost',
  'net',
  'marginNet',
  'byCategory',
  'byDay',
  'bestDay',
  'top',
] as const satisfies readonly (keyof PeriodFigures)[];

export interface MonthPictureInput {
  figures: Pick<PeriodFigures, (typeof MONTH_PICTURE_FIGURES)[number]>;
  /** The figures of the month before, for the comparison. */
  previous: Pick<PeriodFigures, 'revenue' | 'net'>;
  month: string;
  previousMonth: string;
  shop: string;
  person: string;
  now: Date;
}

const ROW = 92;
const RANKING_ROW = 52;

/** The expense categories, largest first. */
export function categoriesOf(f: Pick<PeriodFigures, 'byCategory'>): [string, number][] {
  return Object.entries(f.byCategory).sort((a, b) => b[1] - a[1]);
}

/**
 * 1910 px, 92 more per expense category past four and 50 more for the line of
 * own use, as the statement grows; and one ranking row of 52 px per product
 * sold, without which five best sellers would be drawn under the footer.
 */
export function monthPictureHeight(f: Pick<PeriodFigures, 'byCategory' | 'ownCost' | 'top'>): number {
  const categories = Object.keys(f.byCategory).length;
  return 1910 + ROW * Math.max(0, categories - 4) + (f.ownCost > 0 ? 50 : 0) + RANKING_ROW * f.top.length;
}

export function drawMonthPicture(ctx: Ctx, input: MonthPictureInput): void {
  const { figures: f, previous: p } = input;
  const height = monthPictureHeight(f);
  header(ctx, input.shop, `Cierre de ${monthLabel(input.month)}`, `${f.count} ventas · ticket promedio ${money(f.ticket)}`);

  let y = 290;
  const statement = (label: string, amount: number, color: string, sign = '', bold = false) => {
    text(ctx, label, 56, y, { size: bold ? 32 : 28, weight: bold ? 800 : 500, max: 640 });
    text(ctx, `${sign}${money(amount)}`, 1024, y, { size: bold ? 36 : 30, weight: 800, color, align: 'right' });
    y += bold ? 62 : 50;
  };
  statement('Ventas del mes', f.revenue, INK.ink);
  statement('Costo de la mercadería vendida', f.cogs, INK.mute, '− ');
  ctx.fillStyle = INK.line;
  ctx.fillRect(56, y - 24 - 1, PICTURE.content, 2);
  y += 6;
  statement(`Ganancia bruta (${Math.round(f.marginGross)}%)`, f.gross, INK.ok, '', true);
  statement('Gastos del mes', f.expTotal, INK.warn, '− ');
  if (f.ownCost > 0) statement('Consumo propio de mercadería (a costo)', f.ownCost, INK.warn, '− ');

  y += 6;
  const good = f.net >= 0;
  roundedBox(ctx, 56, y - 10, PICTURE.content, 150, 24, good ? '#ecfdf5' : '#fff1f2', good ? '#a7f3d0' : '#fecdd3');
  text(ctx, good ? 'GANANCIA NETA DEL MES' : 'PÉRDIDA DEL MES', 88, y + 42, { size: 26, weight: 700, color: INK.mute });
  text(ctx, money(f.net), 88, y + 112, { size: 68, weight: 800, color: good ? INK.ok : INK.bad, max: 560 });
  text(ctx, `Margen neto ${percentOneDecimal(f.marginNet)}%`, 992, y + 112, { size: 30, weight: 700, color: INK.mute, align: 'right' });
  y += 224;

  y = section(ctx, y, 'Gastos por categoría');
  const categories = categoriesOf(f);
  if (categories.length > 0) y = shareBars(ctx, y, categories, f.expTotal, INK.warn);
  else {
    text(ctx, 'Sin gastos cargados este mes', 56, y + 20, { size: 26, color: INK.mute });
    y += 60;
  }

  y = section(ctx, y + 26, 'Ventas por día');
  const days = daysInMonth(input.month);
  const totals = Array.from({ length: days }, (_, i) => f.byDay[`${input.month}-${String(i + 1).padStart(2, '0')}`] ?? 0);
  const largest = Math.max(0, ...totals);
  const slot = PICTURE.content / days;
  totals.forEach((total, i) => {
    const h = total > 0 ? Math.max(6, (total / Math.max(1, largest)) * 190) : 2;
    const x = 56 + slot * i + 2;
    roundedBox(ctx, x, y + 200 - h, slot - 4, h, Math.min(4, h / 2), total === largest && total > 0 ? INK.brand : '#a5b4fc');
    const day = i + 1;
    if (day === 1 || day % 5 === 0) text(ctx, String(day), x + (slot - 4) / 2, y + 226, { size: 18, color: INK.mute, align: 'center' });
  });
  y += 262;
  if (f.bestDay) {
    text(ctx, `Mejor día: ${dayText(f.bestDay.day, true)} · ${money(f.bestDay.total)}`, 56, y, { size: 26, weight: 600, color: INK.mute });
    y += 56;
  }

  y = section(ctx, y, `Comparado con ${monthLabel(input.previousMonth)}`);
  comparison(ctx, 56, y, 'Ventas', f.revenue, p.revenue);
  comparison(ctx, 540, y, 'Resultado neto', f.net, p.net);
  y += 170;

  y = section(ctx, y, 'Productos más vendidos');
  rankingRows(ctx, y, f.top);

  footer(ctx, height, input.person, input.now);
}

function comparison(ctx: Ctx, x: number, y: number, label: string, now: number, before: number): void {
  text(ctx, label, x, y + 20, { size: 24, color: INK.mute });
  if (before === 0) {
    text(ctx, '—', x, y + 70, { size: 44, weight: 800, color: INK.mute });
    text(ctx, 'sin datos del mes anterior', x, y + 102, { size: 22, color: INK.mute });
    return;
  }
  const up = now >= before;
  const color = up ? INK.ok : INK.bad;
  triangle(ctx, x, y + 70, 44, up, color);
  text(ctx, `${Math.round((Math.abs(now - before) / Math.abs(before)) * 100)}%`, x + 44, y + 70, { size: 44, weight: 800, color, max: 420 });
  text(ctx, `antes ${money(before)}`, x, y + 102, { size: 22, color: INK.mute, max: 440 });
}
