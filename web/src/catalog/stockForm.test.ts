import { describe, expect, it } from 'vitest';
import { initialPackPromo } from './pricing';
import { purchaseAmount, recordedQty, stockFormError, stockFormProblem, type StockFormInput } from './stockForm';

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
    ['write-off by weight', input({ kind: 'baja', qty: '0,5' }), ''],
    ['write-off of a negative quantity', input({ kind: 'baja', qty: '-2' }), 'Ingresá una cantidad válida'],
    ['intake', input({ qty: '1.5' }), ''],
    ['intake of a million', input({ qty: '1000000' }), 'La cantidad no puede pasar de 999.999'],
    ['negative new cost', input({ qty: '3', cost: '-100' }), 'El costo no puede ser negativo'],
    ['long supplier', input({ qty: '3', supplier: 's'.repeat(61) }), 'El proveedor es muy largo: hasta 60 caracteres'],
    ['long note', input({ kind: 'baja', qty: '1', note: 'n'.repeat(201) }), 'La nota es muy larga: hasta 200 caracteres'],
    ['a lot that expired', input({ qty: '3', expiry: '2025-03-13', today: '2025-03-14' }), 'El vencimiento del lote no puede ser anterior a hoy'],
    ['a lot that expires today', input({ qty: '3', expiry: '2025-03-14', today: '2025-03-14' }), ''],
  ])('%s', (_name, form, want) => {
    expect(stockFormError(form)).toBe(want);
  });

  it('names the field of the first problem', () => {
    expect(stockFormProblem(input({ product: null }))?.field).toBe('product');
    expect(stockFormProblem(input({ qty: '0' }))?.field).toBe('qty');
    expect(stockFormProblem(input({ qty: '2', supplier: 's'.repeat(61) }))?.field).toBe('supplier');
  });

  it.each([
    ['1.5 units at the current cost', input({ qty: '1.5' }), 1, 1500],
    ['typed cost', input({ qty: '3', cost: '200' }), 3, 600],
    ['two packs of 12', input({ pack }), 24, 24000],
    ['write-off', input({ kind: 'baja', qty: '2' }), 2, 2000],
    ['half a peso rounds up, without binary noise (15 × 4,10 is 61,50)', input({ qty: '15', cost: '4.1' }), 15, 62],
  ])('%s', (_name, form, qty, amount) => {
    expect(recordedQty(form)).toBe(qty);
    expect(purchaseAmount(form)).toBe(amount);
  });
});
