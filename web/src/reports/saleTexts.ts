// How a sale reads in the reports' list of sales: its lines and how it was paid.
import { money, qtyText } from '../session/format';
import { methodLabel } from '../session/records/lists';
import type { Sale } from '../session/records/types';

/** "2× Yerba, 1× Alfajor". */
export function saleLinesText(sale: Pick<Sale, 'items'>): string {
  return sale.items.map((l) => `${qtyText(l.qty)}× ${l.name}`).join(', ');
}

/** One part: its label ("Efectivo"); several: each label and amount ("Efectivo $ 800 + Fiado (a cuenta) $ 200"). */
export function salePaymentText(sale: Pick<Sale, 'payments' | 'method'>): string {
  if (sale.payments.length === 0) return methodLabel(sale.method);
  if (sale.payments.length === 1) return methodLabel(sale.payments[0]?.method);
  return sale.payments.map((p) => `${methodLabel(p.method)} ${money(p.amount)}`).join(' + ');
}
