import { describe, expect, it } from 'vitest';
import { catalog, product } from '../testCatalog';
import { ALL_CATEGORIES, tileCategories, tileIndex, tilesFor } from './catalogTiles';

const shop = [
  ...catalog,
  product({ id: 'leche', name: 'Leche Entera', category: 'Lácteos', barcode: '7790001000064' }),
  product({ id: 'yogur', name: 'yogur bebible', category: 'Lácteos' }),
  product({ id: 'agua', name: 'Água Tónica', category: 'Bebidas' }),
];
const index = tileIndex(shop);
const ids = (search: string, category = ALL_CATEGORIES) => tilesFor(index, search, category).map((p) => p.id);

describe('catalog counter tiles', () => {
  it('lists every product by name, ignoring case and accents only to order them', () => {
    expect(ids('')).toEqual(['agua', 'ddl', 'triple', 'cafe', 'suelto', 'coca', 'coca2', 'cola', 'leche', 'pan', 'upc', 'yogur']);
  });

  it.each([
    ['lác', ALL_CATEGORIES, ['leche', 'yogur']], // the lowered category holds it
    ['lac', ALL_CATEGORIES, ['pan']], // no accent folding: Lácteos stays out, "Lactal" is in
    ['COCA', ALL_CATEGORIES, ['coca', 'coca2']],
    ['  alfajor ', ALL_CATEGORIES, ['ddl', 'triple']],
    ['77900010001', ALL_CATEGORIES, ['cafe', 'pan']], // barcodes that contain it
    ['k0001', ALL_CATEGORIES, []], // internal codes are not searched
    ['', 'Golosinas', ['ddl', 'triple', 'suelto']],
    ['triple', 'Golosinas', ['triple']],
    ['coca', 'Golosinas', []],
  ])('%j in %s shows %j', (search, category, want) => {
    expect(ids(search, category)).toEqual(want);
  });

  it('offers "Todas" and the categories in order of first appearance', () => {
    expect(tileCategories(shop)).toEqual(['Todas', 'Bebidas', 'Golosinas', 'Almacén', 'Panificados', 'Lácteos']);
    expect(tileCategories([{ category: '' }])).toEqual(['Todas']);
  });
});
