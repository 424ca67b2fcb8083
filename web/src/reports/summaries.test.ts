import { describe, expect, it } from 'vitest';
import { periodFigures, type PeriodFigures } from './figures';
import { monthNotes } from './monthNotes';
import { salePaymentText } from './saleTexts';
import { dayTextSummary, monthTextSummary, reportMethodLabel } from './summaries';

const plain = (t: string) => t.replace(/\u00a0/g, ' ');
const empty = periodFigures({ sales: [], expenses: [], withdrawals: [], accountMoves: [], purchases: [] }, '2025-03-05');
const figures = (f: Partial<PeriodFigures>): PeriodFigures => ({ ...empty, ...f });

const day = figures({
  revenue: 12500,
  count: 7,
  gross: 4200,
  expTotal: 1000,
  ownCost: 300,
  net: 2900,
  byMethod: { efectivo: 8000, transferencia: 2500, cuenta: 2000 },
});

describe('day text', () => {
  it.each([
    [
      'with the profit lines',
      true,
      day,
      [
        '*Kiosco Sol · Informe del miércoles 5 de marzo de 2025*',
        'Ventas: $ 12.500 (7 tickets)',
        'Ganancia bruta: $ 4.200',
        'Gastos: $ 1.000',
        'Consumo propio: $ 300',
        '*Resultado: $ 2.900*',
        '• Efectivo: $ 8.000',
        '• Transferencia: $ 2.500',
        '• Fiado: $ 2.000',
      ],
    ],
    [
      'without them',
      false,
      day,
      ['*Kiosco Sol · Informe del miércoles 5 de marzo de 2025*', 'Ventas: $ 12.500 (7 tickets)', '• Efectivo: $ 8.000', '• Transferencia: $ 2.500', '• Fiado: $ 2.000'],
    ],
    [
      'without own use, at a loss',
      true,
      figures({ revenue: 1000, count: 1, gross: 400, expTotal: 900, net: -500, byMethod: { qr: 1000 } }),
      ['*Kiosco Sol · Informe del miércoles 5 de marzo de 2025*', 'Ventas: $ 1.000 (1 ticket)', 'Ganancia bruta: $ 400', 'Gastos: $ 900', '*Resultado: -$ 500*', '• QR: $ 1.000'],
    ],
  ])('%s', (_name, showProfit, f, lines) => {
    expect(plain(dayTextSummary(f, '2025-03-05', 'Kiosco Sol', showProfit)).split('\n')).toEqual(lines);
  });

  it('lists every method in the order first met, and an empty shop name leaves the asterisk alone', () => {
    const six = figures({ byMethod: { qr: 1, efectivo: 6, debito: 2, credito: 5, tarjeta: 3, otro: 4 } });
    const text = plain(dayTextSummary(six, '2025-03-05', '', false)).split('\n');
    expect(text[0]).toBe('* · Informe del miércoles 5 de marzo de 2025*');
    expect(text.slice(2)).toEqual(['• QR: $ 1', '• Efectivo: $ 6', '• Débito: $ 2', '• Crédito: $ 5', '• Tarjeta: $ 3', '• otro: $ 4']);
  });
});

describe('month text', () => {
  it.each([
    [
      'a good month with own use',
      figures({ revenue: 100000, cogs: 60000, gross: 40000, expTotal: 15000, ownCost: 2500, net: 22500, marginNet: 22.5 }),
      ['*Kiosco Sol · Cierre de marzo 2025*', 'Ventas: $ 100.000', 'Costo de mercadería: −$ 60.000', 'Ganancia bruta: $ 40.000', 'Gastos: −$ 15.000', 'Consumo propio: −$ 2.500', '*Ganancia neta: $ 22.500* (22,5%)'],
    ],
    [
      'a loss',
      figures({ revenue: 10000, cogs: 6000, gross: 4000, expTotal: 5000, net: -1000, marginNet: -10 }),
      ['*Kiosco Sol · Cierre de marzo 2025*', 'Ventas: $ 10.000', 'Costo de mercadería: −$ 6.000', 'Ganancia bruta: $ 4.000', 'Gastos: −$ 5.000', '*Pérdida: -$ 1.000* (-10,0%)'],
    ],
  ])('%s', (_name, f, lines) => {
    expect(plain(monthTextSummary(f, '2025-03', 'Kiosco Sol')).split('\n')).toEqual(lines);
  });
});

it.each([
  ['efectivo', 'Efectivo'],
  ['debito', 'Débito'],
  ['cuenta', 'Fiado'],
  ['otro', 'otro'],
  ['constructor', 'constructor'],
])('the pictures call %s "%s"', (method, label) => {
  expect(reportMethodLabel(method)).toBe(label);
});

it.each([
  ['one part', [{ method: 'cuenta', amount: 500 }], 'Fiado (a cuenta)'],
  ['split', [{ method: 'efectivo', amount: 800 }, { method: 'cuenta', amount: 200 }], 'Efectivo $ 800 + Fiado (a cuenta) $ 200'],
  ['no part above 0', [], 'Transferencia'],
])('a sale paid by %s reads "%s"', (_name, payments, text) => {
  expect(plain(salePaymentText({ payments, method: 'transferencia' }))).toBe(text);
});

describe('month notes', () => {
  it('a month without expenses says so; without purchases, credit or withdrawals nothing else', () => {
    expect(monthNotes(figures({ revenue: 1000 }), 5000)).toEqual(['Todavía no cargaste gastos de este mes: la ganancia neta puede estar sobreestimada.']);
  });

  it('purchases, credit and withdrawals each explain themselves', () => {
    const notes = monthNotes(
      figures({ buyTotal: 3000, cashPurchases: 1000, owedSuppliers: 2000, fiado: 700, paidTotal: 400, drawn: 900, expenses: [{ id: 'g' } as PeriodFigures['expenses'][number]] }),
      1500,
    ).map(plain);
    expect(notes).toEqual([
      'Mercadería comprada en el mes: $ 3.000 (pagada en efectivo $ 1.000). No baja la ganancia porque el costo se descuenta en cada venta. Le debés a proveedores $ 2.000.',
      'Del total vendido, $ 700 se fió. Cobrado de cuentas este mes: $ 400. Deuda total en la calle hoy: $ 1.500.',
      'Retiros de dinero personal del mes: $ 900 (no bajan la ganancia del negocio; sí el efectivo en caja).',
    ]);
  });
});
