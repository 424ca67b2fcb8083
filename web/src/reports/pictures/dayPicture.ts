// The day's report picture: the header, the figure tiles, the payment methods,
// the best sellers and the stock alerts.
import type { StockAlerts } from '../../catalog/expiry';
import { countText, money } from '../../session/format';
import { longDayLabel } from '../dateLabels';
import type { PeriodFigures } from '../figures';
import { reportMethodLabel } from '../summaries';
import { footer, header, INK, PICTURE, rankingRows, roundedBox, section, shareBars, text, tile, type Ctx } from './canvasPieces';

/** The figures the day picture reads: only these travel to the picture worker. */
export const DAY_PICTURE_FIGURES = [
  'revenue',
  'count',
  'ticket',
  'gross',
  'marginGross',
  'expTotal',
  'ownCost',
  'expenses',
  'net',
  'byMethod',
  'top',
] as const satisfies readonly (keyof PeriodFigures)[];

export interface DayPictureInput {
  figures: Pick<PeriodFigures, (typeof DAY_PICTURE_FIGURES)[number]>;
  day: string;
  shop: string;
  person: string;
  showProfit: boolean;
  alerts: StockAlerts;
  now: Date;
}

const TILE_W = (PICTURE.content - 24) / 2;
const TILE_H = 172;
const FIRST_ROW = 252;
const ROW_STEP = 196;

/**
 * 1540 px holds one row of tiles and everything under it at its fullest (four
 * methods, five products); the second row of tiles, with the profit, needs its
 * own 196 px, or the stock alerts would end under the footer.
 */
export function dayPictureHeight(showProfit: boolean): number {
  return 1540 + (showProfit ? ROW_STEP : 0);
}

export function drawDayPicture(ctx: Ctx, input: DayPictureInput): void {
  const { figures: f, showProfit } = input;
  const height = dayPictureHeight(showProfit);
  header(ctx, input.shop, 'Informe del día', longDayLabel(input.day));

  const left = PICTURE.margin;
  const right = PICTURE.margin + TILE_W + 24;
  tile(ctx, left, FIRST_ROW, TILE_W, TILE_H, 'Ventas del día', money(f.revenue), INK.ink, `${countText(f.count, 'ticket', 'tickets')} · promedio ${money(f.ticket)}`);
  let lastRow = FIRST_ROW;
  if (showProfit) {
    tile(ctx, right, FIRST_ROW, TILE_W, TILE_H, 'Ganancia bruta', money(f.gross), INK.ok, `Margen ${Math.round(f.marginGross)}% sobre ventas`);
    lastRow = FIRST_ROW + ROW_STEP;
    const own = f.ownCost > 0;
    const note = own
      ? `Gastos ${money(f.expTotal)} · consumo ${money(f.ownCost)}`
      : f.expenses.length > 0
        ? `${f.expenses.length} gasto(s)`
        : 'Sin gastos cargados';
    tile(ctx, left, lastRow, TILE_W, TILE_H, own ? 'Gastos y consumo propio' : 'Gastos del día', money(f.expTotal + f.ownCost), INK.warn, note);
    const good = f.net >= 0;
    tile(ctx, right, lastRow, TILE_W, TILE_H, 'Resultado del día', money(f.net), good ? INK.ok : INK.bad, good ? 'Ganancia neta' : 'Pérdida');
  } else {
    tile(ctx, right, FIRST_ROW, TILE_W, TILE_H, 'Tickets', String(f.count), INK.ink, 'Cantidad de ventas');
  }

  let y = section(ctx, lastRow + 236, 'Medios de pago');
  const methods = Object.entries(f.byMethod)
    .sort((a, b) => b[1] - a[1])
    .slice(0, 4)
    .map(([m, v]): [string, number] => [reportMethodLabel(m), v]);
  if (methods.length > 0) y = shareBars(ctx, y, methods, f.revenue, INK.brand);
  else {
    text(ctx, 'Sin ventas registradas', 56, y + 20, { size: 26, color: INK.mute });
    y += 60;
  }

  y = section(ctx, y + 26, 'Más vendidos');
  if (f.top.length > 0) y = rankingRows(ctx, y, f.top);
  else {
    text(ctx, 'Sin ventas registradas', 56, y + 20, { size: 26, color: INK.mute });
    y += 52;
  }

  y = section(ctx, y + 44, 'Alertas de stock');
  const boxW = (PICTURE.content - 40) / 3;
  const boxes: [string, number, string][] = [
    ['Stock bajo', input.alerts.low, input.alerts.low > 0 ? INK.bad : INK.ok],
    ['Vencen en 15 días', input.alerts.expiring, input.alerts.expiring > 0 ? INK.warn : INK.ok],
    ['Vencidos', input.alerts.expired, input.alerts.expired > 0 ? INK.bad : INK.ok],
  ];
  boxes.forEach(([label, count, color], i) => {
    const x = PICTURE.margin + i * (boxW + 20);
    roundedBox(ctx, x, y, boxW, 110, 18, INK.panel, INK.line);
    text(ctx, String(count), x + 24, y + 68, { size: 52, weight: 800, color });
    text(ctx, label, x + 24, y + 98, { size: 21, color: INK.mute });
  });

  footer(ctx, height, input.person, input.now);
}
