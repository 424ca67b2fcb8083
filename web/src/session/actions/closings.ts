// Closings: the day's cash and the month's result, kept as they were shown.
// Closing the same day or month again replaces the earlier closing.
import { roundPeso, toNumber } from '../records/num';
import type { CashClosing, Closing } from '../records/types';
import type { ActionEnv } from './env';
import { changes, nowIso, plain, stampOf } from './writes';

export type CashClosingFigures = Omit<CashClosing, 'date' | 'closedAt' | 'userId' | 'userName' | 'shiftId'>;
export type MonthClosingFigures = Omit<Closing, 'ym' | 'closedAt' | 'userId' | 'userName' | 'shiftId'>;

export function closeCash(env: ActionEnv, day: string, figures: CashClosingFigures): void {
  const stamp = stampOf(env);
  env.enqueue(() =>
    changes(env)
      .set(`cashClosings/${day}`, { ...figures, date: day, closedAt: nowIso(env), ...stamp })
      .log(stamp, 'caja_cerrada', `${day} · efectivo en caja $${plain(roundPeso(toNumber(figures.cashFinal)))}`)
      .commit(),
  );
}

export function closeMonth(env: ActionEnv, month: string, figures: MonthClosingFigures): void {
  const stamp = stampOf(env);
  env.enqueue(() =>
    changes(env)
      .set(`closings/${month}`, { ...figures, ym: month, closedAt: nowIso(env), ...stamp })
      .log(stamp, 'mes_cerrado', `${month} · resultado $${plain(roundPeso(toNumber(figures.net)))}`)
      .commit(),
  );
}
