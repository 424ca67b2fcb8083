import { describe, expect, it } from 'vitest';
import { comboLine, productLine } from '../cart';
import { product } from '../testCatalog';
import { catalogFigures, catalogQuickAmounts, changeLine, creditedNote } from './catalogPayment';

const cart = [{ ...productLine(product({ id: 'a', price: 1500 })), qty: 1 }, comboLine({ id: 'k', name: 'Combo', price: 500, cost: 300, components: [] })];

describe('the catalog counter’s payment', () => {
  it.each([
    [2000, ['Exacto', 5000, 10000, 20000]],
    [3700, ['Exacto', 4000, 5000, 10000]], // four at most
    [20000, ['Exacto']],
    [25000, ['Exacto', 30000]],
  ])('a total of %s offers %j', (total, want) => {
    expect(catalogQuickAmounts(total).map((q) => (q.exact ? 'Exacto' : q.amount))).toEqual(want);
  });

  it.each([
    ['', true, 'Vuelto', '$ 0'],
    ['5000', true, 'Vuelto', '$ 3.000'],
    ['2000', true, 'Vuelto', '$ 0'],
    ['1500', false, 'Falta', '$ 500'],
    ['abc', false, 'Falta', '$ 2.000'],
  ])('cash %j on 2000: can confirm %s, %s %s', (cash, can, label, amount) => {
    const figures = catalogFigures(cart, 'efectivo', cash);
    expect(figures.total).toBe(2000);
    expect(figures.canCharge).toBe(can);
    const line = changeLine(cash, figures);
    expect([line.label, line.amount.replace(/\s/g, ' ')]).toEqual([label, amount]);
  });

  it('takes the whole total by another method, whatever was typed as cash', () => {
    const figures = catalogFigures(cart, 'qr', '5');
    expect([figures.canCharge, figures.cashDue, figures.received]).toEqual([true, 0, 0]);
    expect(catalogFigures([], 'qr', '').canCharge).toBe(false);
  });

  it.each([
    ['transferencia', 'Confirmá cuando el pago por transferencia esté acreditado.'],
    ['qr', 'Confirmá cuando el pago por qr esté acreditado.'],
    ['debito', 'Confirmá cuando el pago por débito esté acreditado.'],
  ] as const)('%s asks to wait for the money', (method, note) => {
    expect(creditedNote(method)).toBe(note);
  });
});
