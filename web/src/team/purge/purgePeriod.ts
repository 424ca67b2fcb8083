// "Borrar datos de prueba": the period a removal covers, its label, the word
// that confirms it and the sentence of what it took. Plain rules of texts.
import type { PurgeArgs, PurgeCounts } from '../../session/actions/purgeRange';
import { addMonths, monthOf } from '../../session/records/clock';
import { monthLabel } from '../../session/history/monthChoice';
import { dayText } from '../../session/format';

export type PurgeMode = 'mes' | 'dia' | 'todo';

export const PURGE_MODES: readonly { mode: PurgeMode; label: string }[] = [
  { mode: 'mes', label: 'Un mes entero' },
  { mode: 'dia', label: 'Un solo día' },
  { mode: 'todo', label: 'Todo el historial' },
];

/** The current month and the 13 before it, newest first. */
export function purgeMonths(today: string): string[] {
  const current = monthOf(today);
  return Array.from({ length: 14 }, (_, i) => addMonths(current, -i));
}

export interface PurgeChoice {
  mode: PurgeMode;
  month: string;
  day: string;
}

/** Days compare as texts, so "31" closes every month, February's too. */
export function purgeRangeOf(c: PurgeChoice): { from?: string; to?: string } {
  if (c.mode === 'mes') return { from: `${c.month}-01`, to: `${c.month}-31` };
  if (c.mode === 'dia') return { from: c.day, to: c.day };
  return {};
}

export function periodLabel(c: PurgeChoice): string {
  if (c.mode === 'todo') return 'todo el historial';
  if (c.mode === 'mes') return monthLabel(c.month);
  return dayText(c.day, true);
}

/** Why the chosen day cannot be removed; "" when it can. */
export function dayProblem(day: string, today: string): string {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(day)) return 'Elegí un día.';
  if (day > today) return 'El día no puede ser posterior a hoy.';
  return '';
}

export function confirmWord(mode: PurgeMode): string {
  return mode === 'todo' ? 'BORRAR TODO' : 'BORRAR';
}

export function confirmed(typed: string, mode: PurgeMode): boolean {
  return typed.trim().toUpperCase() === confirmWord(mode);
}

export function purgeArgs(c: PurgeChoice, restoreStock: boolean, alsoProducts: boolean): PurgeArgs {
  return { ...purgeRangeOf(c), restoreStock, alsoProducts: c.mode === 'todo' && alsoProducts, label: periodLabel(c) };
}

/** The lines of what a removal would take, in the page's order. */
export function countLines(counts: PurgeCounts): string[] {
  return [
    `${counts.sales} venta(s)`,
    `${counts.expenses} gasto(s)`,
    `${counts.purchases} compra(s) de mercadería`,
    `${counts.withdrawals} consumo(s) y retiro(s)`,
    `${counts.orders} pedido(s)`,
    `${counts.accountMoves} movimiento(s) de fiado`,
    `${counts.moves} movimiento(s) de stock`,
  ];
}

export function nothingToRemove(counts: PurgeCounts): boolean {
  return (
    counts.sales + counts.expenses + counts.purchases + counts.withdrawals + counts.orders + counts.accountMoves + counts.moves === 0
  );
}

export function doneText(counts: PurgeCounts): string {
  return (
    `Listo: se borraron ${counts.sales} venta(s), ${counts.expenses} gasto(s), ${counts.purchases} compra(s), ` +
    `${counts.withdrawals} retiro(s) y ${counts.moves} movimiento(s) de stock. La copia de seguridad quedó guardada por las dudas.`
  );
}
