import { describe, expect, it } from 'vitest';
import { checkDigitFor } from '../../session/records/checkDigit';
import { findScaleProduct, readScaleLabel, scaleSale } from './scaleLabel';

/** A label of the given 12 digits with its check digit. */
const label = (body: string) => body + checkDigitFor(body);

describe('scale labels', () => {
  it.each([
    [label('200123401500'), { plu: '1234', value: 1500 }],
    [label('270000500250'), { plu: '5', value: 250 }],
    [label('290000000000'), { plu: '0', value: 0 }],
    ['2001234015001', null], // wrong check digit (the right one is 4)
    [label('779000100001'), null], // not an in-store code
    ['20012304', null], // EAN-8
  ])('%s reads as %j', (code, expected) => {
    expect(readScaleLabel(code)).toEqual(expected);
  });

  const products = [
    { id: 'queso', barcode: '7790001000019', internalCode: '01234', price: 12000 },
    { id: 'jamon', barcode: '55', internalCode: '', price: 20000 },
    { id: 'largo', barcode: '1234', internalCode: 'K0001', price: 1 },
  ];
  it.each([
    ['1234', 'queso'], // internal code 01234 first
    ['55', 'jamon'],
    ['9', undefined],
  ])('short code %s finds %s', (plu, id) => {
    expect(findScaleProduct(products, plu)?.id).toBe(id);
  });

  it.each([
    // An amount label charges exactly its amount: 1500 at 12000 a kilo is 0.125 kg.
    [{ plu: '1', value: 1500 }, 'precio', 12000, { qty: 0.125, price: 12000 }],
    [{ plu: '1', value: 1000 }, 'precio', 3000, { qty: 0.333, price: 1000 / 0.333 }],
    [{ plu: '1', value: 1 }, 'precio', 99999, { qty: 0.001, price: 1000 }],
    // A weight label sells the grams at the catalog price: 250 g at 12000 is 3000.
    [{ plu: '1', value: 250 }, 'peso', 12000, { qty: 0.25, price: 12000 }],
    [{ plu: '1', value: 0 }, 'peso', 12000, { error: 'La etiqueta de la balanza marca 0' }],
    [{ plu: '1', value: 500 }, 'precio', 0, { error: 'Cargá el precio por kilo del producto para vender con etiqueta de balanza' }],
  ] as const)('%j as %s at %s', (scanned, layout, price, expected) => {
    expect(scaleSale(scanned, layout, price)).toEqual(expected);
  });

  it('an amount label adds up to its amount to the peso', () => {
    for (const [amount, price] of [[1000, 3000], [2345, 7777], [99999, 12345]] as const) {
      const sale = scaleSale({ plu: '1', value: amount }, 'precio', price);
      if ('error' in sale) throw new Error(sale.error);
      expect(Math.round(sale.qty * sale.price)).toBe(amount);
    }
  });
});
