import { describe, expect, it } from 'vitest';
import { isLongNumber, parseScan } from './scanText';
import { resolveEnter, resolveSubmit, type ScanOutcome } from './resolveScan';
import { searchIndex } from './searchIndex';
import { suggestions } from './suggestions';
import { catalog } from './testCatalog';

const index = searchIndex(catalog);

/** An outcome in short: "id ×qty via", "empty", or the message. */
function brief(outcome: ScanOutcome<{ id: string }>): string {
  if (outcome.kind === 'empty') return 'empty';
  if (outcome.kind === 'unknown') return outcome.message;
  return `${outcome.product.id} ×${outcome.qty} ${outcome.via}`;
}

const ZERO = 'La cantidad tiene que ser mayor que 0 (por ejemplo 2*código o 0,5*código)';
const NEGATIVE = 'La cantidad no puede ser negativa (por ejemplo 2*código o 0,5*código)';
const UNREADABLE = 'Revisá la cantidad antes del asterisco (por ejemplo 2*código o 0,5*código)';

describe('parseScan', () => {
  it.each<[string, number, string]>([
    ['7790001000019', 1, '7790001000019'],
    ['3*7790001000019', 3, '7790001000019'],
    ['120*k0001', 120, 'k0001'],
    ['3* coca', 3, 'coca'],
    ['3 * coca', 3, 'coca'],
    ['0,5*PAN', 0.5, 'PAN'],
    ['1.5*PAN', 1.5, 'PAN'],
    ['0.125*queso', 0.125, 'queso'],
    ['1,500*queso', 1.5, 'queso'],
    ['007*k0001', 7, 'k0001'],
    ['*3', 1, '*3'], // no quantity before the star: the whole text is the code
    ['pan*2', 1, 'pan*2'],
  ])('%j is %s of %j', (text, qty, code) => {
    expect(parseScan(text)).toEqual({ qty, code });
  });

  it.each<[string, string]>([
    ['0*7790001000019', ZERO],
    ['0,0*PAN', ZERO],
    ['-2*7790001000019', NEGATIVE],
    ['-0,5*PAN', NEGATIVE],
    ['1000*7790001000019', 'Hasta 999 unidades por vez'],
    ['0,1234*PAN', 'La cantidad lleva hasta 3 decimales (por ejemplo 0,125*código)'],
    ['1.2.3*PAN', UNREADABLE],
    ['1.500*PAN', 'Hasta 999 unidades por vez'], // a dot before three digits groups thousands, as in every field
    [',5*PAN', UNREADABLE],
    ['3*', 'Falta el código después de “3*”'],
  ])('%j is refused: %s', (text, error) => {
    expect(parseScan(text)).toMatchObject({ error });
  });

  it.each([
    ['123456', true],
    ['12345', false],
    ['7790001000019', true],
    ['77900a1000019', false],
    ['', false],
  ])('isLongNumber(%j) is %s', (text, long) => {
    expect(isLongNumber(text)).toBe(long);
  });
});

describe('resolveSubmit', () => {
  it.each([
    ['', 'empty'],
    ['   ', 'empty'],
    ['7790001000019', 'cola ×1 code'],
    ['3*7790001000019', 'cola ×3 code'],
    [' 2*7790001000026 ', 'triple ×2 code'],
    ['012345678905', 'upc ×1 code'], // UPC-A form of a stored EAN-13
    ['k0001', 'suelto ×1 code'],
    ['cafe molido 250g', 'cafe ×1 name'], // whole name, folded
    ['5*CAFÉ MOLIDO 250G', 'cafe ×5 name'],
    ['lactal', 'pan ×1 partial'], // the only name holding it
    ['dulce', 'ddl ×1 partial'],
    ['coca', 'No encontré “coca”'], // two names hold it: Enter takes a suggestion instead
    ['12345678', 'Código no registrado: 12345678 (cargalo en Inventario o usá “Sin código”)'],
    ['2*123456', 'Código no registrado: 123456 (cargalo en Inventario o usá “Sin código”)'],
    ['12345', 'No encontré “12345”'],
    ['yerba', 'No encontré “yerba”'],
    ['0*7790001000019', ZERO],
    ['-2*7790001000019', NEGATIVE],
    ['0,5*7790001000101', 'pan ×0.5 code'],
    ['1.5*lactal', 'pan ×1.5 partial'],
    ['z'.repeat(100), `No encontré “${'z'.repeat(39)}…”`], // a paste is echoed cut short
  ])('%j gives %s', (text, expected) => {
    expect(brief(resolveSubmit(catalog, index, text))).toBe(expected);
  });
});

describe('resolveEnter', () => {
  it.each([
    ['coca', 'coca ×1 suggestion'], // the first of two products
    ['2*coca', 'coca ×2 suggestion'],
    ['zero', 'coca2 ×1 suggestion'],
    ['golosinas', 'triple ×1 suggestion'], // by category
    ['7790001000019', 'cola ×1 code'],
    ['3*7790001000019', 'cola ×3 code'],
    ['779000', 'Código no registrado: 779000 (cargalo en Inventario o usá “Sin código”)'], // long numbers never take a suggestion
    ['12345678', 'Código no registrado: 12345678 (cargalo en Inventario o usá “Sin código”)'],
    ['k0001', 'suelto ×1 code'], // a code is taken even when it also matches suggestions
    ['yerba', 'No encontré “yerba”'],
    ['c', 'No encontré “c”'], // too short for suggestions, and many names hold it
    ['', 'empty'],
  ])('%j gives %s', (text, expected) => {
    expect(brief(resolveEnter(catalog, index, text))).toBe(expected);
  });
});

describe('suggestions', () => {
  it.each([
    ['', []],
    ['c', []],
    ['co', ['cola', 'triple', 'coca', 'coca2']], // "cola", "chocolate", "coca"
    ['alfajor', ['triple', 'ddl']],
    ['3*alfajor', ['triple', 'ddl']],
    ['CAFÉ', ['cafe']],
    ['almacen', ['cafe', 'upc']], // category, folded
    ['77900010001', ['cafe', 'pan']], // barcode holds it
    ['k000', []], // internal codes are looked up whole, never suggested
  ])('%j offers %j', (text, ids) => {
    expect(suggestions(index, text).map((p) => p.id)).toEqual(ids);
  });

  it('offers at most six, in catalog order', () => {
    const many = searchIndex(Array.from({ length: 9 }, (_, i) => ({ ...catalog[0]!, id: `x${i}`, name: `Agua ${i}` })));
    expect(suggestions(many, 'agua').map((p) => p.id)).toEqual(['x0', 'x1', 'x2', 'x3', 'x4', 'x5']);
  });
});

describe('scale labels at the counter', () => {
  const cheese = { ...catalog[0]!, id: 'queso', name: 'Queso de máquina', barcode: '', internalCode: '01234', stock: 5, price: 12000 };
  const shop = [...catalog, cheese];
  const shopIndex = searchIndex(shop);
  const sold = (outcome: ScanOutcome<{ id: string }>) =>
    outcome.kind === 'product' ? `${outcome.product.id} ×${outcome.qty} at ${outcome.price}` : brief(outcome);

  it.each([
    ['2001234015004', 'precio', 'queso ×0.125 at 12000'], // $ 1.500 of cheese
    ['2001234015004', 'peso', 'queso ×1.5 at 12000'], // 1,5 kg
    ['2*2001234015004', 'precio', 'queso ×0.25 at 12000'],
    ['2009999015000', 'precio', 'Etiqueta de balanza: ningún producto tiene el código 9999'],
    ['2001234000000', 'peso', 'La etiqueta de la balanza marca 0'],
    ['7790001000019', 'precio', 'cola ×1 at undefined'], // a registered code stays what it is
  ] as const)('%s read as %s: %s', (code, layout, expected) => {
    expect(sold(resolveSubmit(shop, shopIndex, code, layout))).toBe(expected);
  });
});
