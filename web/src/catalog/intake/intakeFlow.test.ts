import { describe, expect, it } from 'vitest';
import {
  batchHeader,
  emptyNewProduct,
  foundProblem,
  newProductProblem,
  newProductRecord,
  stepForCode,
  typedCodeError,
  unitsTyped,
  wholeQty,
} from './intakeFlow';

const catalog = [
  { id: 'a', name: 'Agua', barcode: '0012345678905', internalCode: '', price: 800 },
  { id: 'b', name: 'Pan', barcode: '', internalCode: 'K0001', price: 500 },
  { id: 'q', name: 'Queso', barcode: '', internalCode: '01234', price: 12000 },
];

describe('where a scanned code leads', () => {
  it.each([
    ['012345678905', true, 'item:a'], // the 12-digit form of a stored 13-digit code
    ['k0001', false, 'item:b'],
    ['7790001000019', true, 'new'],
    ['7790001000019', false, 'unknown'],
    ['2001234015004', false, 'item:q'], // a scale's label names the cheese by its short code
    ['2009999015000', true, 'new'],
  ])('%s (administrator: %s) → %s', (code, admin, expected) => {
    const next = stepForCode(catalog, code, admin);
    expect(next.step === 'item' ? `item:${next.product.id}` : next.step).toBe(expected);
  });

  it.each([
    ['7790001000019', ''],
    ['7790001000011', 'Ese código no parece válido. Revisá los números.'],
    ['K0001', ''],
    ['A1', 'Ese código no parece válido. Revisá los números.'],
    ['  ', 'Escribí el código de barras'],
  ])('typed %j: %j', (code, message) => {
    expect(typedCodeError(catalog, code)).toBe(message);
  });
});

describe('the intake forms', () => {
  it.each([
    [[], 'Escaneá un producto para empezar'],
    [[1], '1 cargado en esta sesión'],
    [[1, 2], '2 cargados en esta sesión'],
  ])('header for %j', (qtys, text) => {
    expect(batchHeader(qtys.map((q) => ({ key: String(q), name: 'x', qty: q, isNew: false })))).toBe(text);
  });

  it.each([
    ['2.5', 2],
    ['-3', 0],
    ['abc', 0],
    [24, 24],
  ])('quantity %j loads %s', (typed, qty) => {
    expect(wholeQty(typed)).toBe(qty);
  });

  it.each([
    ['', 1],
    ['  ', 1],
    ['12', 12],
    ['0', 0],
  ])('a quantity field holding %j loads %s (empty shows and loads 1)', (typed, qty) => {
    expect(unitsTyped(typed)).toBe(qty);
  });

  const found = { qty: 1, packOn: false, cost: 0, expiry: '', today: '2025-03-14' };
  it.each([
    [{ qty: 0 }, 'Poné una cantidad mayor a 0'],
    [{ qty: 0, packOn: true }, 'Completá el costo del bulto y las unidades que trae'],
    [{ qty: 6, cost: 1000 }, ''],
    [{ expiry: '2025-03-13' }, 'El vencimiento del lote no puede ser anterior a hoy'],
    [{ expiry: '2025-03-14' }, ''],
    [{ qty: 2_000_000 }, 'La cantidad no puede pasar de 999.999'],
  ])('found product %j: %j', (change, message) => {
    expect(foundProblem({ ...found, ...change })).toBe(message);
  });

  it.each([
    [{}, 'Escribí el nombre del producto'],
    [{ name: ' Yerba ', qty: '0' }, 'Poné cuántas unidades hay'],
    [{ name: 'Yerba', cost: '100' }, 'Cargá el costo y el precio de venta'],
    [{ name: 'Yerba', cost: '100', price: '150' }, ''],
  ])('new product %j: %j', (change, message) => {
    expect(newProductProblem({ ...emptyNewProduct, ...change }, '7790001000019')).toBe(message);
  });

  it('refuses a code that is not a barcode of digits', () => {
    const form = { ...emptyNewProduct, name: 'Yerba', cost: '100', price: '150' };
    expect(newProductProblem(form, 'AB-12')).toBe('El código de barras lleva solo números (sin letras ni signos)');
  });

  it('saves the scanned code, trimmed texts and numbers', () => {
    expect(
      newProductRecord(' 7790001000019 ', { ...emptyNewProduct, name: ' Yerba ', category: ' Almacén ', qty: '12', cost: '100', price: '150,5' }),
    ).toEqual({ barcode: '7790001000019', name: 'Yerba', category: 'Almacén', stock: 12, minStock: 5, expiry: '', cost: 100, price: 150.5 });
  });
});
