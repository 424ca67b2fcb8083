// The payment card's texts, from the figures.
import { countText, money } from '../session/format';
import type { PaymentCustomer, PaymentFigures, PayMode } from './payment';

export function unitsText(units: number): string {
  return countText(units, 'artículo', 'artículos');
}

export function chargeButtonText(figures: PaymentFigures, cartLines: number): string {
  return cartLines > 0 ? `Cobrar ${money(figures.total)}` : 'Cobrar';
}

export function splitStatus(rest: number): string {
  if (rest === 0) return 'Listo: el reparto cubre el total';
  return rest > 0 ? `Falta asignar ${money(rest)}` : `Te pasaste por ${money(-rest)}`;
}

export function customerOption(customer: PaymentCustomer): string {
  return customer.debt > 0 ? `${customer.name} (debe ${money(customer.debt)})` : customer.name;
}

/** The line under the customer selector, or null while no customer is chosen. */
export function creditNote(figures: PaymentFigures): string | null {
  const c = figures.customer;
  if (!c) return null;
  if (figures.overLimit) {
    return `Pasa el límite: debe ${money(c.debt)} y el límite es ${money(c.limit)}. Cobrale algo antes de fiar.`;
  }
  const limit = c.limit > 0 ? ` de un límite de ${money(c.limit)}` : '';
  return `Queda debiendo ${money(c.debt + figures.creditDue)}${limit}.`;
}

export function cashFieldLabel(figures: PaymentFigures): string {
  return figures.split ? `Paga con ($) · parte en efectivo ${money(figures.cashDue)}` : 'Paga con ($)';
}

/** The change box: VUELTO while the field is empty or the cash is enough, otherwise FALTA. */
export function changeBox(cashText: string, figures: PaymentFigures): { label: 'VUELTO' | 'FALTA'; amount: string } {
  if (cashText.trim() === '') return { label: 'VUELTO', amount: money(0) };
  return { label: figures.enough ? 'VUELTO' : 'FALTA', amount: money(Math.abs(figures.change)) };
}

const CREDITED_LATER: readonly PayMode[] = ['transferencia', 'qr', 'debito'];

/**
 * The note shown instead of the cash field when no cash is due, or null. The
 * reminder to wait for the money belongs to the methods that credit it later,
 * never to cash (an empty cart owes no cash, yet it is still a cash sale).
 */
export function noCashNote(figures: PaymentFigures, mode: PayMode): string | null {
  if (figures.cashDue > 0) return null;
  if (figures.creditDue > 0 && figures.creditDue >= figures.total) {
    return 'No entra plata ahora: queda anotado en la cuenta del cliente.';
  }
  return CREDITED_LATER.includes(mode) ? 'Confirmá cuando el pago esté acreditado.' : null;
}

/** The payment line of the done card: "Efectivo $ 2.000 + QR $ 3.000", or one method's label. */
export function paymentSummary(
  parts: readonly { method: string; amount: number }[],
  methodLabel: (method: string) => string,
): string {
  if (parts.length > 1) return parts.map((p) => `${methodLabel(p.method)} ${money(p.amount)}`).join(' + ');
  return methodLabel(parts[0]?.method ?? 'efectivo');
}
