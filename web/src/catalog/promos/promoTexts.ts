// The promotions page's sentences, from the figures.
import { dayText, money, qtyText } from '../../session/format';
import { roundHalfUp, times } from '../../session/records/exact';
import type { Combo, ComboHold } from './combo';
import { discountPercent } from './comboPrice';

/** "el día de hoy", "1 día", "12 días". */
export function whenText(days: number): string {
  if (days === 0) return 'el día de hoy';
  return days === 1 ? '1 día' : `${days} días`;
}

/** The line under a suggestion's title: when the product expires, its stock and what it cost. */
export function riskText(expiring: { name: string; stock: number; cost: number }, days: number): string {
  const atRisk = roundHalfUp(times(expiring.cost, expiring.stock), 0.01);
  return `${expiring.name} vence en ${whenText(days)} · ${qtyText(expiring.stock)} u. en stock (capital en riesgo ${money(atRisk)}).`;
}

/** A created combo's line: "$ 1.880 · ganancia $ 230 · -25%". */
export function comboRowText(combo: Pick<Combo, 'price' | 'cost' | 'list'>): string {
  return `${money(combo.price)} · ganancia ${money(combo.price - combo.cost)} · -${discountPercent(combo.list, combo.price)}%`;
}

/** Why an active combo is not on the counters now, or '' when it is (or is paused, which says so itself). */
export function holdText(hold: ComboHold | null, validUntil: string): string {
  if (!hold) return '';
  switch (hold.kind) {
    case 'paused':
      return '';
    case 'ended':
      return `Ya no se ofrece: terminó el ${dayText(validUntil)}.`;
    case 'empty':
      return 'No se ofrece: no tiene productos.';
    case 'missing':
      return 'No se ofrece: uno de sus productos ya no existe.';
    case 'short':
      return `No se ofrece: falta stock de ${hold.name}.`;
    case 'expired':
      return `No se ofrece: ${hold.name} está vencido.`;
  }
}
