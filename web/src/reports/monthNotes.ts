// The notes under the month's result: what the result does not show, each
// only when it applies.
import { money } from '../session/format';
import type { PeriodFigures } from './figures';

/** The notes under the result, each only when it applies. */
export function monthNotes(f: PeriodFigures, totalDebt: number): string[] {
  const notes: string[] = [];
  if (f.buyTotal > 0) {
    let note = `Mercadería comprada en el mes: ${money(f.buyTotal)} (pagada en efectivo ${money(f.cashPurchases)}). No baja la ganancia porque el costo se descuenta en cada venta.`;
    if (f.owedSuppliers > 0) note += ` Le debés a proveedores ${money(f.owedSuppliers)}.`;
    notes.push(note);
  }
  if (f.fiado > 0)
    notes.push(`Del total vendido, ${money(f.fiado)} se fió. Cobrado de cuentas este mes: ${money(f.paidTotal)}. Deuda total en la calle hoy: ${money(totalDebt)}.`);
  if (f.drawn > 0) notes.push(`Retiros de dinero personal del mes: ${money(f.drawn)} (no bajan la ganancia del negocio; sí el efectivo en caja).`);
  if (f.expenses.length === 0) notes.push('Todavía no cargaste gastos de este mes: la ganancia neta puede estar sobreestimada.');
  return notes;
}
