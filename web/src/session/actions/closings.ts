// Closings: the day's cash and the month's result, kept as they were shown.
// Closing the same day or month again replaces the earlier closing.
import { roundPeso, toNumber } from '../records/num';
import type { CashClosing, Closing } from '../records/types';
import type { ActionEnv } from './env';
import { changes, nowIso, plain, refuse, stampOf } from './writes';

export type CashClosingFigures = Omit<CashClosing, 'date' | 'closedAt' | 'userId' | 'userName' | 'shiftId'>;
export type MonthClosingFigures = Omit<Closing, 'ym' | 'closedAt' | 'userId' | 'userName' | 'shiftId'>;

// Figures closed on this device must hold every sale it made: while some of
// them have not reached the PC, the closing would count without them.
function unsentSales(env: ActionEnv, period: string, what: string): void {
  const n = env.unsentSales?.(period) ?? 0;
  if (n === 0) return;
  const sales = n === 1 ? 'hay 1 venta' : `hay ${n} ventas`;
  refuse(`No se puede cerrar ${what}: en este equipo ${sales} sin enviar a la PC. Esperá a que se envíen (o resolvé las rechazadas) y volvé a cerrar.`);
}

/**
 * Closes a day's cash. Closing it again replaces the closing this device saw:
 * the server refuses it when another device closed the day again meanwhile,
 * so figures computed before that closing never replace it.
 */
export function closeCash(env: ActionEnv, day: string, figures: CashClosingFigures): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    unsentSales(env, day, 'la caja del día');
    const path = `cashClosings/${day}`;
    const w = changes(env);
    if (env.copy.has(path)) w.expectAsSeen(path, ['closedAt']);
    return w
      .set(path, { ...figures, date: day, closedAt: nowIso(env), ...stamp })
      .log(stamp, 'caja_cerrada', `${day} · efectivo en caja $${plain(roundPeso(toNumber(figures.cashFinal)))}`)
      .commit();
  });
}

export function closeMonth(env: ActionEnv, month: string, figures: MonthClosingFigures): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    unsentSales(env, month, 'el mes');
    return changes(env)
      .set(`closings/${month}`, { ...figures, ym: month, closedAt: nowIso(env), ...stamp })
      .log(stamp, 'mes_cerrado', `${month} · resultado $${plain(roundPeso(toNumber(figures.net)))}`)
      .commit();
  });
}
