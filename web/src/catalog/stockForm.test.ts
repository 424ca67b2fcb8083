import { describe, expect, it } from 'vitest';
import { initialPackPromo } from './pricing';
import { purchaseAmount, recordedQty, stockFormError, type StockFormInput } from './stockForm';

const product = { stock: 5, cost: 1000 };
const input = (change: Partial<StockFormInput>): StockFormInput => ({
  kind: 'entrada',
  product,
  qty: '',
  cost: '',
  pack: initialPackPromo,
  ...change,
});
const pack = { ...initialPackPromo, packOn: true, total: '12000', units: '12', bultos: '2' };

describe('stock movement dialog', () => {
  it.each([
    ['no product', input({ product: null, qty: '3' }), 'Elegí un producto'],
    ['no quantity', input({ qty: '' }), 'Ingresá una cantidad válida'],
    ['empty pack', input({ pack: { ...initialPackPromo, packOn: true } }), 'Completá el costo del bulto y las unidades que trae'],
    ['write-off over stock', input({ kind: 'baja', qty: '6' }), 'Solo hay 5 en stock'],
    ['write-off of all', input({ kind: 'baja', qty: '5' }), ''],
    ['intake', input({ qty: '1.5' }), ''],
  ])('%s', (_name, form, want) => {
    expect(stockFormError(form)).toBe(want);
  });

  it.each([
    ['1.5 units at the current cost', input({ qty: '1.5' }), 1, 1500],
    ['typed cost', input({ qty: '3', cost: '200' }), 3, 600],
    ['two packs of 12', input({ pack }), 24, 24000],
    ['write-off', input({ kind: 'baja', qty: '2' }), 2, 2000],
  ])('%s', (_name, form, qty, amount) => {
    expect(recordedQty(form)).toBe(qty);
    expect(purchaseAmount(form)).toBe(amount);
  });
});
