import { describe, expect, it } from 'vitest';
import { readCode, readDay, readNumber } from './cellValues';
import { guessColumns } from './columns';
import { csvRows, guessSeparator } from './csvRows';
import { decodeText } from './decodeText';

describe('numbers as spreadsheets write them', () => {
  it.each([
    ['1500', 1500],
    ['1234,5', 1234.5],
    ['1234.5', 1234.5],
    ['$ 1.234,50', 1234.5],
    ['1,234.50', 1234.5],
    ['1.500', 1500], // the dot groups thousands
    ['12.345.678', 12345678],
    ['1,5', 1.5],
    ['1,234', 1.234], // a lone comma is the decimal mark
    ['1,234,567', 1234567],
    ['-20,75', -20.75],
    ['0', 0],
    ['1\u00a0500', 1500],
    ['', null],
    ['doce', null],
    ['12%', null],
    ['1,2,3', null],
    [499.125, 499.125], // a number the file stores as a number is that number
    [1125, 1125],
  ])('%j reads as %s', (text, expected) => {
    const read = readNumber(text);
    expect('value' in read ? read.value : null).toBe(expected);
  });
});

describe('product codes', () => {
  it.each([
    ['7790001000019', { code: '7790001000019' }],
    ['0012345678905', { code: '0012345678905' }],
    ['96385074', { code: '96385074' }],
    // Leading zeros lost: 13 digits with the check digit come back.
    ['12345678905', { code: '0012345678905', recovered: true }],
    ['012345678905', { code: '0012345678905', recovered: true }],
    ['7.790001000019E+12', { code: '7790001000019', recovered: true }],
    ['7,790001000019E+12', { code: '7790001000019', recovered: true }],
    ['7790001000019.0', { code: '7790001000019' }],
    ['k0001', { code: 'K0001' }],
    ['1234', { code: '1234' }], // a short own code stays as it is
    ['12345678901', { code: '12345678901' }], // no zero makes it valid: kept
    ['', { code: '' }],
  ])('%j → %j', (cell, expected) => {
    expect(readCode(cell)).toEqual(expected);
  });

  it('reports a code whose digits an exponent hid', () => {
    expect(readCode('7,79E+12')).toEqual({
      error: 'El código 7,79E+12 perdió dígitos en la planilla (formateá la columna como texto y exportala de nuevo)',
    });
  });
});

describe('days', () => {
  it.each([
    ['2025-03-14', '2025-03-14'],
    ['14/03/2025', '2025-03-14'],
    ['4/3/25', '2025-03-04'],
    ['2025-03-14T00:00:00.000Z', '2025-03-14'],
    ['', ''],
    ['31/02/2025', null],
    ['pronto', null],
  ])('%j → %j', (cell, day) => {
    expect(readDay(cell)).toBe(day);
  });
});

describe('CSV text', () => {
  it('decodes UTF-8 with and without its mark, and Windows-1252', () => {
    const utf8 = new TextEncoder().encode('Categoría;Precio');
    expect(decodeText(new Uint8Array([0xef, 0xbb, 0xbf, ...utf8]))).toBe('Categoría;Precio');
    expect(decodeText(utf8)).toBe('Categoría;Precio');
    // "Categoría" as Excel saves it on a Spanish Windows: í is the single byte 0xED.
    expect(decodeText(new Uint8Array([0x43, 0x61, 0x74, 0x65, 0x67, 0x6f, 0x72, 0xed, 0x61]))).toBe('Categoría');
  });

  it.each([
    ['Código;Producto;Precio\r\n', ';'],
    ['codigo,nombre,precio\n', ','],
    ['a\tb\tc', '\t'],
    ['"Nombre; con punto y coma",precio,costo\n', ','],
  ])('the separator of %j is %j', (text, separator) => {
    expect(guessSeparator(text)).toBe(separator);
  });

  it('splits rows with quotes, doubled quotes, line breaks inside quotes and blank lines', () => {
    const text = 'Código;Producto;Precio\r\n0012345678905;"Agua ""Luna""; 2l";1234,5\r\n\r\n;"Pan\ncasero";500\n';
    // Row numbers as a spreadsheet shows them: the blank line is row 3.
    expect(csvRows(text)).toEqual([
      { line: 1, cells: ['Código', 'Producto', 'Precio'] },
      { line: 2, cells: ['0012345678905', 'Agua "Luna"; 2l', '1234,5'] },
      { line: 4, cells: ['', 'Pan\ncasero', '500'] },
    ]);
  });
});

describe('column guessing', () => {
  it.each([
    [
      // This program's own inventory file.
      ['Código', 'Producto', 'Categoría', 'Marca / proveedor', 'Stock', 'Stock mínimo', 'Vencimiento', 'Costo', 'Precio', 'Unidades en promo'],
      ['barcode', 'name', 'category', 'brand', 'stock', 'minStock', 'expiry', 'cost', 'price', ''],
    ],
    [
      ['Cod. Barras', 'Descripción', 'Rubro', 'Precio de costo', 'Precio de venta', 'Cantidad'],
      ['barcode', 'name', 'category', 'cost', 'price', 'stock'],
    ],
    [
      ['EAN', 'Artículo', 'Proveedor', 'P. Costo', 'PVP', 'Existencia', 'Mínimo'],
      ['barcode', 'name', 'brand', 'cost', 'price', 'stock', 'minStock'],
    ],
    [
      ['codigo_barras', 'nombre', 'categoria', 'marca', 'costo', 'precio_venta', 'stock', 'stock_min'],
      ['barcode', 'name', 'category', 'brand', 'cost', 'price', 'stock', 'minStock'],
    ],
    [
      ['Detalle', 'Precio', 'Precio 2', 'Ganancia %', 'Observaciones', ''],
      ['name', 'price', '', '', '', ''],
    ],
  ])('%j', (header, fields) => {
    expect(guessColumns(header)).toEqual(fields);
  });
});
