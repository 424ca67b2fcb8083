import { describe, expect, it } from 'vitest';
import { newPrices, priceLabel, productsInScope, readPercent, roundedPrice, scopeChoices, type PriceMode } from './bulkPrice';

const product = (cost: number, price: number, regularPrice = 0) => ({ id: 'p1', cost, price, regularPrice });

describe('new prices of a bulk update', () => {
  it.each<[string, [number, number, number], number, PriceMode, number, [number, number, number | null]]>([
    ['+8% both, to $10', [1000, 1490, 0], 8, 'ambos', 10, [1080, 1610, null]],
    ['+8% both, no rounding', [1000, 1490, 0], 8, 'ambos', 1, [1080, 1609, null]],
    ['+8% both, to $100', [1000, 1490, 0], 8, 'ambos', 100, [1080, 1600, null]],
    ['-5% sale price only keeps the cost', [1000, 1490, 0], -5, 'venta', 10, [1000, 1420, null]],
    ['+10% cost only keeps the price', [1000, 1490, 0], 10, 'costo', 10, [1100, 1490, null]],
    ['-90% rounding to 0 keeps the price', [2, 4, 0], -90, 'venta', 10, [2, 4, null]],
    ['a running promotion raises the regular price too', [1000, 1200, 1500], 10, 'ambos', 10, [1100, 1320, 1650]],
    ['cost only leaves the regular price alone', [1000, 1200, 1500], 10, 'costo', 10, [1100, 1200, null]],
    // 110 × 1.15 is 126.49999999999999 in floating point; exactly it is 126.5.
    ['110 +15% unrounded is 127', [100, 110, 0], 15, 'venta', 1, [100, 127, null]],
    ['cost to the cent, halves up', [10.05, 20, 0], 50, 'costo', 1, [15.08, 20, null]],
    ['1.1 +10% cost is 1.21', [1.1, 900, 0], 10, 'ambos', 10, [1.21, 990, null]],
    ['900 +10% to $10 stays 990', [0, 900, 0], 10, 'venta', 10, [0, 990, null]],
    ['a fractional percentage', [0, 1000, 0], 2.5, 'venta', 1, [0, 1025, null]],
  ])('%s', (_name, [cost, price, regular], percent, mode, step, [newCost, newPrice, newRegular]) => {
    expect(newPrices(product(cost, price, regular), percent, mode, step)).toEqual({
      id: 'p1',
      cost: newCost,
      price: newPrice,
      regularPrice: newRegular,
    });
  });

  it.each([
    [1609.2, 0, 10, 1610],
    [1605, 0, 10, 1610], // a half goes up
    [1604.99, 0, 10, 1600],
    [4, -90, 10, 0],
  ])('rounded price of %s at %s%% to %s is %s', (value, percent, step, expected) => {
    expect(roundedPrice(value, percent, step)).toBe(expected);
  });
});

describe('the typed percentage', () => {
  it.each([
    ['8', { percent: 8 }],
    [' 8,5 ', { percent: 8.5 }],
    ['-5', { percent: -5 }],
    ['', null],
    ['0', null],
    ['-', null],
    ['-100', { error: 'Una baja tiene que ser menor al 100%' }],
    ['-150', { error: 'Una baja tiene que ser menor al 100%' }],
    ['-99.5', { percent: -99.5 }],
    ['abc', { error: 'Escribí el porcentaje con números, por ejemplo 8 o -5' }],
    ['5000', { error: 'El aumento no puede pasar del 1000%' }],
  ])('%j reads as %j', (text, expected) => {
    expect(readPercent(text)).toEqual(expected);
  });
});

describe('scope and label', () => {
  const catalog = [
    { id: 'a', category: 'Bebidas', brand: 'Sol' },
    { id: 'b', category: 'almacén', brand: '' },
    { id: 'c', category: 'Bebidas', brand: 'Luna' },
    { id: 'd', category: '', brand: 'Sol' },
  ];
  it('chooses by category, brand or everything, in catalog order', () => {
    expect(productsInScope(catalog, 'categoria', 'Bebidas').map((p) => p.id)).toEqual(['a', 'c']);
    expect(productsInScope(catalog, 'marca', 'Sol').map((p) => p.id)).toEqual(['a', 'd']);
    expect(productsInScope(catalog, 'categoria', '')).toEqual([]);
    expect(productsInScope(catalog, 'todos', '')).toHaveLength(4);
  });
  it('lists distinct choices in plain character order', () => {
    expect(scopeChoices(catalog, 'categoria')).toEqual(['Bebidas', 'almacén']);
    expect(scopeChoices(catalog, 'marca')).toEqual(['Luna', 'Sol']);
  });
  it.each([
    [8, 'ambos', 'categoria', 'Bebidas', '+8% (ambos) en Bebidas'],
    [-5, 'venta', 'marca', 'Sol', '-5% (venta) en Sol'],
    [2.5, 'costo', 'todos', '', '+2.5% (costo) en todo el inventario'],
  ] as const)('%s %s %s %s', (percent, mode, scope, choice, label) => {
    expect(priceLabel(percent, mode, scope, choice)).toBe(label);
  });
});
