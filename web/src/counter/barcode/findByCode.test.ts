import { describe, expect, it } from 'vitest';
import { findByCode } from './findByCode';

const products = [
  { id: 'ean', barcode: '0012345678905', internalCode: '' },
  { id: 'upc', barcode: '036000291452', internalCode: '' },
  { id: 'cola', barcode: '7790001000019', internalCode: 'K0001' },
  { id: 'loose', barcode: '', internalCode: 'PAN' },
  { id: 'old', barcode: '' }, // written before internal codes existed
  { id: 'twin', barcode: '7790001000019', internalCode: '' },
];

describe('findByCode', () => {
  it.each([
    ['0012345678905', 'ean'], // as stored
    ['012345678905', 'ean'], // UPC-A form of a stored EAN-13
    ['036000291452', 'upc'],
    ['0036000291452', 'upc'], // EAN-13 form of a stored UPC-A
    ['7790001000019', 'cola'], // the first of equal barcodes
    [' 7790001000019\n', 'cola'],
    ['k0001', 'cola'], // internal code, any case
    ['K0001', 'cola'],
    ['pan', 'loose'],
    ['12345678905', undefined], // two zeros short is another code
    ['0', undefined], // never the products without a barcode
    ['', undefined],
    ['   ', undefined],
    ['7790001000026', undefined],
  ])('%j finds %s', (text, id) => {
    expect(findByCode(products, text)?.id).toBe(id);
  });

  it('prefers a barcode over an internal code', () => {
    const list = [
      { id: 'a', barcode: '', internalCode: '12345' },
      { id: 'b', barcode: '12345', internalCode: '' },
    ];
    expect(findByCode(list, '12345')?.id).toBe('b');
  });
});
