import { describe, expect, it } from 'vitest';
import { STAMP, testShop } from './testShop';

process.env.TZ = 'America/Argentina/Buenos_Aires';

describe('importProducts', () => {
  it('creates and updates as one change, with movements for stock and one change-log entry', async () => {
    const { act, done, server, doc, docsIn, audit } = await testShop({
      'products/agua': { name: 'Agua', barcode: '0012345678905', price: 800, cost: 500, stock: 10 },
      'products/pan': { name: 'Pan', barcode: '779', price: 500, cost: 200, stock: 3 },
    });
    const rows = [
      { existingId: null, fields: { name: 'Yerba', barcode: '7790001000019', price: 4500, cost: 3000, stock: 6 } },
      { existingId: null, fields: { name: 'Sal', barcode: '96385074', price: 900 } },
      { existingId: 'agua', fields: { name: 'Agua', price: 880, stock: 7 } },
      { existingId: 'pan', fields: { name: 'Pan', price: 500 } }, // nothing changes
    ];
    act.importProducts(rows, 'lista.csv', true);
    await done();
    expect(server.messages.map((m) => m.op)).toEqual(['batch']);
    expect(doc('products/agua')).toMatchObject({ price: 880, stock: 7, cost: 500 });
    expect(docsIn('products').map((p) => p.name).sort()).toEqual(['Agua', 'Pan', 'Sal', 'Yerba']);
    expect(docsIn('movements')).toEqual([
      expect.objectContaining({ productName: 'Yerba', type: 'entrada', qty: 6, unitCost: 3000, reason: 'Stock inicial', ...STAMP }),
      expect.objectContaining({ productName: 'Agua', type: 'baja', qty: 3, reason: 'Importación de planilla' }),
    ]);
    expect(audit()).toEqual(['productos_importados: lista.csv: 2 nuevo(s), 1 actualizado(s)']);
  });

  it('leaves existing products alone when told to skip them', async () => {
    const { act, done, doc, audit } = await testShop({ 'products/agua': { name: 'Agua', price: 800 } });
    act.importProducts([{ existingId: 'agua', fields: { price: 999 } }], 'lista.csv', false);
    await done();
    expect(doc('products/agua')).toMatchObject({ price: 800 });
    expect(audit()).toEqual([]);
  });
});
