import { describe, expect, it } from 'vitest';
import { filterProducts, knownCategories } from './productFilter';

const base = { barcode: '', internalCode: '', category: '', brand: '', stock: 10, minStock: 2, expiry: '' };
const today = new Date(2025, 2, 14);
const products = [
  { ...base, name: 'Café Molido 250g', internalCode: 'K0001', category: 'Almacén' },
  { ...base, name: 'Agua 2L', barcode: '7790001000011', brand: 'Sierra' },
  { ...base, name: 'Yogur', stock: 5, minStock: 5, category: 'Lácteos', expiry: '2025-03-13' },
  { ...base, name: 'Leche', expiry: '2025-04-30', category: 'Lácteos' },
];
const names = (list: { name: string }[]) => list.map((p) => p.name);

describe('filterProducts', () => {
  it.each([
    ['', 'todos', ['Agua 2L', 'Café Molido 250g', 'Leche', 'Yogur']],
    ['k00', 'todos', ['Café Molido 250g']],
    ['cafe', 'todos', []],
    [' SIERRA ', 'todos', ['Agua 2L']],
    ['7790001', 'todos', ['Agua 2L']],
    ['lácteos', 'todos', ['Leche', 'Yogur']],
    ['', 'bajo', ['Yogur']],
    ['', 'vence', ['Yogur']],
  ] as const)('%j with %s', (search, filter, want) => {
    expect(names(filterProducts(products, search, filter, today))).toEqual(want);
  });

  it('lists categories once, in order of first appearance', () => {
    expect(knownCategories(products)).toEqual(['Almacén', 'Lácteos']);
  });
});
