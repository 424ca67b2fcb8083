// The day's and the month's report as text for the shop's WhatsApp group:
// asterisks make WhatsApp show a line in bold. Amounts in whole pesos.
import { countText, money } from '../session/format';
import { longDayLabel, monthLabel } from './dateLabels';
import type { PeriodFigures } from './figures';

// The pictures and texts name the methods their own way, not as the screens do.
const METHOD_NAMES: Record<string, string> = {
  efectivo: 'Efectivo',
  transferencia: 'Transferencia',
  qr: 'QR',
  debito: 'Débito',
  credito: 'Crédito',
  tarjeta: 'Tarjeta',
  // What a person calls goods taken on the customer's account.
  cuenta: 'Fiado',
};

/** A payment method as the report pictures and texts name it; any other method is its own text. */
export function reportMethodLabel(method: string): string {
  return Object.hasOwn(METHOD_NAMES, method) ? (METHOD_NAMES[method] as string) : method;
}

const oneDecimal = new Intl.NumberFormat('es-AR', { minimumFractionDigits: 1, maximumFractionDigits: 1 });

/** A percentage with one decimal, as people write it here: "12,5". */
export function percentOneDecimal(n: number): string {
  return oneDecimal.format(Number.isFinite(n) ? n : 0);
}

type DayFigures = Pick<PeriodFigures, 'revenue' | 'count' | 'gross' | 'expTotal' | 'ownCost' | 'net' | 'byMethod'>;
type MonthFigures = Pick<PeriodFigures, 'revenue' | 'cogs' | 'gross' | 'expTotal' | 'ownCost' | 'net' | 'marginNet'>;

export function dayTextSummary(f: DayFigures, day: string, shop: string, showProfit: boolean): string {
  const lines = [`*${shop} · Informe del ${longDayLabel(day)}*`, `Ventas: ${money(f.revenue)} (${countText(f.count, 'ticket', 'tickets')})`];
  if (showProfit) {
    lines.push(`Ganancia bruta: ${money(f.gross)}`, `Gastos: ${money(f.expTotal)}`);
    if (f.ownCost > 0) lines.push(`Consumo propio: ${money(f.ownCost)}`);
    lines.push(`*Resultado: ${money(f.net)}*`);
  }
  for (const [method, amount] of Object.entries(f.byMethod)) lines.push(`• ${reportMethodLabel(method)}: ${money(amount)}`);
  return lines.join('\n');
}

export function monthTextSummary(f: MonthFigures, month: string, shop: string): string {
  const lines = [
    `*${shop} · Cierre de ${monthLabel(month)}*`,
    `Ventas: ${money(f.revenue)}`,
    `Costo de mercadería: −${money(f.cogs)}`,
    `Ganancia bruta: ${money(f.gross)}`,
    `Gastos: −${money(f.expTotal)}`,
  ];
  if (f.ownCost > 0) lines.push(`Consumo propio: −${money(f.ownCost)}`);
  lines.push(`*${f.net >= 0 ? 'Ganancia neta' : 'Pérdida'}: ${money(f.net)}* (${percentOneDecimal(f.marginNet)}%)`);
  return lines.join('\n');
}
