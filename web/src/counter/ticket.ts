// The receipt shown after a sale (and printed): its rows, from the sale record.
import { dayTimeText, money, qtyText } from '../session/format';

/** What the receipt needs of a sale record. */
export interface TicketSale {
  id: string;
  at: string;
  items: readonly { name: string; qty: number; price: number }[];
  total: number;
  payments: readonly { method: string; amount: number }[];
  customerName: string;
  received: number;
  change: number;
  userName: string;
}

export interface TicketRow {
  label: string;
  value: string;
}

export interface Ticket {
  shopName: string;
  notice: 'Comprobante no fiscal';
  /** "14/03 18:05 · V-250314-K7Q" */
  heading: string;
  seller: string;
  lines: TicketRow[];
  total: TicketRow;
  /** Payments, credit, cash received and change. */
  settlement: TicketRow[];
  thanks: '¡Gracias por su compra!';
}

export function ticketOf(sale: TicketSale, shopName: string, methodLabel: (method: string) => string): Ticket {
  const settlement: TicketRow[] = sale.payments.map((p, i) => ({
    label: i === 0 ? 'Pago' : '',
    value: `${methodLabel(p.method)} ${money(p.amount)}`,
  }));
  if (sale.customerName) settlement.push({ label: 'Fiado a', value: sale.customerName });
  if (sale.change > 0) {
    settlement.push({ label: 'Recibido', value: money(sale.received) });
    settlement.push({ label: 'Vuelto', value: money(sale.change) });
  }
  return {
    shopName,
    notice: 'Comprobante no fiscal',
    heading: `${dayTimeText(sale.at)} · ${sale.id}`,
    seller: `Atendió: ${sale.userName}`,
    lines: sale.items.map((item) => ({ label: `${qtyText(item.qty)} × ${item.name}`, value: money(item.qty * item.price) })),
    total: { label: 'TOTAL', value: money(sale.total) },
    settlement,
    thanks: '¡Gracias por su compra!',
  };
}
