import { describe, expect, it } from 'vitest';
import { WHOLE_UNITS_ONLY } from '../scanText';
import { catalog } from '../testCatalog';
import { catalogCodes, resolveCatalogScan, type CatalogScan } from './catalogScan';

const codes = catalogCodes(catalog);

function brief(outcome: CatalogScan<{ id: string }>): string {
  if (outcome.kind === 'empty') return 'empty';
  if (outcome.kind === 'unknown') return outcome.message;
  return `${outcome.product.id} ×${outcome.qty}`;
}

describe('the catalog counter’s scan box', () => {
  it.each([
    ['7790001000019', 'cola ×1'],
    ['3*7790001000019', 'cola ×3'],
    ['999*7790001000019', 'cola ×999'],
    ['0*7790001000019', 'cola ×1'], // a quantity below 1 counts as 1
    ['00*coca cola 500ml', 'coca ×1'],
    ['COCA COLA 500ML', 'coca ×1'], // a whole name, ignoring case
    ['  7790001000026  ', 'triple ×1'],
    ['', 'empty'],
    ['   ', 'empty'],
    ['K0001', 'Código no encontrado: K0001'], // internal codes are the fast counter's
    ['12345678905', 'Código no encontrado: 12345678905'], // no leading-zero tolerance
    ['cafe molido 250g', 'Código no encontrado: cafe molido 250g'], // no accent folding
    ['coca', 'Código no encontrado: coca'], // no partial names
    ['0,5*7790001000019', WHOLE_UNITS_ONLY], // whole units: never a different amount than on the fast counter
    ['1.5*7790001000019', WHOLE_UNITS_ONLY],
    ['-2*7790001000019', 'La cantidad no puede ser negativa (por ejemplo 2*código o 0,5*código)'],
    ['1000*7790001000019', 'Hasta 999 unidades por vez'],
    ['3*', 'Falta el código después de “3*”'],
  ])('%j gives %s', (text, want) => {
    expect(brief(resolveCatalogScan(codes, text))).toBe(want);
  });

  it('cuts a pasted page short in its message', () => {
    const outcome = resolveCatalogScan(codes, 'x'.repeat(500));
    expect(outcome.kind === 'unknown' && outcome.message.length).toBeLessThan(70);
  });
});
