import { describe, expect, it } from 'vitest';
import { ticketOf, type TicketSale } from './ticket';

const labels: Record<string, string> = { efectivo: 'Efectivo', qr: 'QR', cuenta: 'Fiado (a cuenta)' };
const methodLabel = (m: string) => labels[m] ?? m;
const plain = (value: unknown) => JSON.parse(JSON.stringify(value).replace(/\\u00a0|\u00a0/g, ' ')) as unknown;

const sale: TicketSale = {
  id: 'V-250314-K7Q',
  at: new Date(2025, 2, 14, 18, 5).toISOString(),
  items: [
    { name: 'Alfajor Triple Chocolate', qty: 3, price: 700 },
    { name: 'Varios', qty: 1, price: 1600 },
  ],
  total: 3700,
  payments: [{ method: 'efectivo', amount: 3700 }],
  customerName: '',
  received: 5000,
  change: 1300,
  userName: 'Marta',
};

describe('ticket', () => {
  it('a cash sale with change', () => {
    expect(plain(ticketOf(sale, 'Kiosco Don Pepe', methodLabel))).toEqual({
      shopName: 'Kiosco Don Pepe',
      notice: 'Comprobante no fiscal',
      heading: '14/03 18:05 · V-250314-K7Q',
      seller: 'Atendió: Marta',
      lines: [
        { label: '3 × Alfajor Triple Chocolate', value: '$ 2.100' },
        { label: '1 × Varios', value: '$ 1.600' },
      ],
      total: { label: 'TOTAL', value: '$ 3.700' },
      settlement: [
        { label: 'Pago', value: 'Efectivo $ 3.700' },
        { label: 'Recibido', value: '$ 5.000' },
        { label: 'Vuelto', value: '$ 1.300' },
      ],
      thanks: '¡Gracias por su compra!',
    });
  });

  it('a split sale with credit and no change', () => {
    const split = {
      ...sale,
      payments: [
        { method: 'qr', amount: 2000 },
        { method: 'cuenta', amount: 1700 },
      ],
      customerName: 'Ana',
      received: 3700,
      change: 0,
    };
    expect(plain(ticketOf(split, '', methodLabel).settlement)).toEqual([
      { label: 'Pago', value: 'QR $ 2.000' },
      { label: '', value: 'Fiado (a cuenta) $ 1.700' },
      { label: 'Fiado a', value: 'Ana' },
    ]);
  });
});
