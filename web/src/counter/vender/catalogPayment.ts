// The catalog counter's payment dialog: one method for the whole total (no
// credit, no split), cash with the fast counter's rules for what was handed
// over and the change, and four quick amounts.
import { methodLabel } from '../../session/records/lists';
import type { Cart } from '../cart';
import { paymentFigures, type PaymentFigures, type PaymentState } from '../payment';
import { changeBox } from '../paymentTexts';
import { quickCashAmounts, type QuickCash } from '../quickCash';

export type CatalogMethod = 'efectivo' | 'transferencia' | 'qr' | 'debito';

export const CATALOG_METHODS: readonly { method: CatalogMethod; label: string }[] = [
  { method: 'efectivo', label: 'Efectivo' },
  { method: 'transferencia', label: 'Transferencia' },
  { method: 'qr', label: 'QR' },
  { method: 'debito', label: 'Débito' },
];

const QUICK_AMOUNTS = 4;

export function catalogPayState(method: CatalogMethod, cash: string): PaymentState {
  return { mode: method, cash: method === 'efectivo' ? cash : '', split: {}, customerId: null };
}

export function catalogFigures(cart: Cart, method: CatalogMethod, cash: string): PaymentFigures {
  return paymentFigures(cart, catalogPayState(method, cash), []);
}

export function catalogQuickAmounts(total: number): QuickCash[] {
  return quickCashAmounts(total, QUICK_AMOUNTS);
}

/** "Vuelto" while the field is empty or the cash covers the total, else "Falta"; with the difference. */
export function changeLine(cash: string, figures: PaymentFigures): { label: 'Vuelto' | 'Falta'; amount: string } {
  const box = changeBox(cash, figures);
  return { label: box.label === 'VUELTO' ? 'Vuelto' : 'Falta', amount: box.amount };
}

/** For the methods that credit the money later. */
export function creditedNote(method: CatalogMethod): string {
  return `Confirmá cuando el pago por ${methodLabel(method).toLowerCase()} esté acreditado.`;
}
