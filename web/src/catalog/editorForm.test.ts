import { describe, expect, it } from 'vitest';
import { editorError, formOf, savedRecord } from './editorForm';

const shop = [
  { id: 'a', barcode: '7790001000011', internalCode: '' },
  { id: 'b', barcode: 'K0001', internalCode: 'K0001' },
];
const good = { ...formOf(null), name: 'Pan', barcode: '123', price: '100' };

describe('editorError', () => {
  it.each([
    ['no name', { name: '  ' }, null, 'Ingresá el nombre'],
    ['no barcode', { barcode: ' ' }, null, 'Ingresá el código de barras o generá un código interno'],
    ['barcode taken', { barcode: ' 7790001000011 ' }, null, 'Ya existe un producto con ese código de barras'],
    ['own barcode', { barcode: '7790001000011' }, 'a', ''],
    ['internal code taken', { internalCode: ' k0001 ' }, null, 'Ya hay otro producto con ese código interno'],
    ['own internal code', { barcode: 'K0001', internalCode: 'k0001' }, 'b', ''],
    ['no price', { price: '' }, null, 'Ingresá el costo y un precio de venta'],
    ['zero price', { price: '0' }, null, 'Ingresá el costo y un precio de venta'],
    ['zero cost is fine', { cost: '0' }, null, ''],
  ])('%s', (_name, change, editing, want) => {
    expect(editorError({ ...good, ...change }, shop, editing)).toBe(want);
  });
});

describe('savedRecord', () => {
  it('trims, upper-cases the internal code and turns numbers', () => {
    const rec = savedRecord(
      { ...good, name: ' Pan ', internalCode: ' k0002 ', stock: 'x', minStock: '3', cost: '10.5', image: ' http://i ' },
      null,
    );
    expect(rec).toMatchObject({ name: 'Pan', internalCode: 'K0002', stock: 0, minStock: 3, cost: 10.5, price: 100 });
    expect(rec).toMatchObject({ image: 'http://i', imageTried: true });
  });

  it('an edit leaves out the stock and the promotion units, which sales change meanwhile', () => {
    const loaded = { id: 'p1', name: 'Pan', barcode: '123', stock: 7, promoQty: 4, promoEnded: false, regularPrice: 120, price: 100 };
    const rec = savedRecord({ ...good, name: 'Pan casero', stock: '7' }, loaded as never);
    expect(rec).toMatchObject({ id: 'p1', name: 'Pan casero', price: 100 });
    for (const key of ['stock', 'promoQty', 'promoEnded', 'regularPrice']) expect(rec).not.toHaveProperty(key);
  });
});
