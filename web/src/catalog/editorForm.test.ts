import { describe, expect, it } from 'vitest';
import { editorProblem, formOf, priceBelowCost, savedRecord } from './editorForm';

const shop = [
  { id: 'a', barcode: '7790001000011', internalCode: '' },
  { id: 'b', barcode: 'K0001', internalCode: 'K0001' },
];
const good = { ...formOf(null), name: 'Pan', barcode: '123', price: '100' };

describe('editorProblem', () => {
  it.each<[string, Partial<typeof good>, string | null, string, string]>([
    ['no name', { name: '  ' }, null, 'name', 'Ingresá el nombre'],
    ['a name of a page', { name: 'x'.repeat(10_000) }, null, 'name', 'El nombre es muy largo: hasta 80 caracteres'],
    ['no barcode', { barcode: ' ' }, null, 'barcode', 'Ingresá el código de barras o generá un código interno'],
    ['barcode with letters', { barcode: '77900A' }, null, 'barcode', 'El código de barras lleva solo números (sin letras ni signos)'],
    ['barcode taken', { barcode: ' 7790001000011 ' }, null, 'barcode', 'Ya existe un producto con ese código de barras'],
    ['barcode taken, typed in groups', { barcode: '779 0001 000011' }, null, 'barcode', 'Ya existe un producto con ese código de barras'],
    ['own barcode', { barcode: '7790001000011' }, 'a', '', ''],
    ['internal code taken', { internalCode: ' k0001 ' }, null, 'internalCode', 'Ya hay otro producto con ese código interno'],
    ['own internal code', { barcode: 'K0001', internalCode: 'k0001' }, 'b', '', ''],
    ['internal code with a space', { internalCode: 'K 2' }, null, 'internalCode', 'El código interno lleva solo letras, números, puntos o guiones'],
    ['long category', { category: 'c'.repeat(41) }, null, 'category', 'La categoría es muy larga: hasta 40 caracteres'],
    ['long brand', { brand: 'b'.repeat(61) }, null, 'brand', 'La marca es muy larga: hasta 60 caracteres'],
    ['broken expiry', { expiry: '20250-01-01' }, null, 'expiry', 'Revisá la fecha de vencimiento'],
    ['negative initial stock', { stock: '-5' }, null, 'stock', 'El stock no puede ser negativo'],
    ['initial stock by weight', { stock: '2.5' }, null, '', ''],
    ['negative stock of a product being edited is not the editor’s', { stock: '-5' }, 'a', '', ''],
    ['negative minimum', { minStock: '-1' }, null, 'minStock', 'El stock mínimo no puede ser negativo'],
    ['a picture that is not a web address', { image: 'javascript:alert(1)' }, null, 'image', 'El link de la foto tiene que empezar con https:// (o subí una imagen)'],
    ['a picture read from a file', { image: `data:image/jpeg;base64,${'A'.repeat(40_000)}` }, null, '', ''],
    ['negative cost', { cost: '-10' }, null, 'cost', 'El costo no puede ser negativo'],
    ['no price', { price: '' }, null, 'price', 'Ingresá el costo y un precio de venta'],
    ['zero price', { price: '0' }, null, 'price', 'Ingresá el costo y un precio de venta'],
    ['negative price', { price: '-100' }, null, 'price', 'El precio no puede ser negativo'],
    ['a price of eleven digits', { price: '99999999999' }, null, 'price', 'El precio no puede pasar de $ 99.999.999'],
    ['zero cost is fine', { cost: '0' }, null, '', ''],
  ])('%s', (_name, change, editing, field, message) => {
    const loaded = editing ? (shop.find((p) => p.id === editing) ?? null) : null;
    const problem = editorProblem({ ...good, ...change }, shop, loaded);
    expect(problem ? [problem.field, problem.message.replace(/\u00a0/g, ' ')] : ['', '']).toEqual([field, message]);
  });

  it('an older product keeps a barcode with letters it already had', () => {
    const old = { id: 'c', barcode: 'ABC-12', internalCode: '' };
    expect(editorProblem({ ...good, barcode: 'ABC-12' }, [...shop, old], old)).toBeNull();
    expect(editorProblem({ ...good, barcode: 'ABC-13' }, [...shop, old], old)?.field).toBe('barcode');
  });

  it.each([
    [1000, 900, true],
    [1000, 1000, false],
    [0, 900, false],
    [1000, 0, false],
  ])('cost %s and price %s sell below cost: %s', (cost, price, below) => {
    expect(priceBelowCost(cost, price)).toBe(below);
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
    expect(savedRecord({ ...good, barcode: ' 779 0001 000019 ' }, null)).toMatchObject({ barcode: '7790001000019' });
  });

  it('an edit leaves out the stock and the promotion units, which sales change meanwhile', () => {
    const loaded = { id: 'p1', name: 'Pan', barcode: '123', stock: 7, promoQty: 4, promoEnded: false, regularPrice: 120, price: 100 };
    const rec = savedRecord({ ...good, name: 'Pan casero', stock: '7' }, loaded as never);
    expect(rec).toMatchObject({ id: 'p1', name: 'Pan casero', price: 100 });
    for (const key of ['stock', 'promoQty', 'promoEnded', 'regularPrice']) expect(rec).not.toHaveProperty(key);
  });
});
