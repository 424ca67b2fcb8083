import { describe, expect, it } from 'vitest';
import { checkDigitFor } from '../records/checkDigit';
import { exampleProducts } from './examples';
import { NOW, STAMP, testShop } from './testShop';

process.env.TZ = 'America/Argentina/Buenos_Aires';

describe('catalog actions', () => {
  it('saveProduct creates a product with its initial stock movement, then edits it', async () => {
    const { act, done, writes, docsIn, audit, session } = await testShop();
    act.saveProduct({ name: 'Yerba 1kg', stock: 6, cost: 3000, price: 4500, barcode: '779' });
    await done();
    expect(writes()).toEqual(['set products/p*', 'set movements/*', 'set audit/*']);
    const product = session.getSnapshot().data.products[0];
    expect(product).toMatchObject({ name: 'Yerba 1kg', stock: 6, cost: 3000, price: 4500, barcode: '779' });
    expect(product?.id).toMatch(/^p[0-9a-z]{11}$/);
    expect(docsIn('movements')[0]).toEqual({
      at: NOW,
      type: 'entrada',
      productId: product?.id,
      productName: 'Yerba 1kg',
      qty: 6,
      unitCost: 3000,
      supplier: '',
      reason: 'Stock inicial',
      ...STAMP,
    });

    act.saveProduct({ id: product?.id, name: 'Yerba 1 kg', price: 4800, stock: 6 });
    act.saveProduct({ name: 'Sin stock', price: 10 });
    await done();
    expect(writes().slice(3)).toEqual([`update products/p*`, 'set audit/*', 'set products/p*', 'set audit/*']);
    expect(audit()).toEqual([
      'producto_creado: Yerba 1kg (stock inicial 6)',
      'producto_editado: Yerba 1 kg',
      'producto_creado: Sin stock (stock inicial 0)',
    ]);
  });

  it('deleteProduct, quickEdit, massPrice, setProductImage and ackPromo write what they say', async () => {
    const { act, done, writes, doc, audit } = await testShop({
      'products/p1': { name: 'Yerba', price: 1100, regularPrice: 1500, promoEnded: true },
      'products/p2': { name: 'Azúcar', price: 800, cost: 500 },
      'products/p3': { name: 'Fideos' },
    });
    act.quickEdit('p2', { price: 900, minStock: 3 });
    act.massPrice(
      [
        { id: 'p2', cost: 550, price: 950, regularPrice: null },
        { id: 'gone', cost: 1, price: 2 },
        { id: 'p3', cost: 100, price: 200, regularPrice: 0 },
      ],
      'Aumento 10%',
    );
    act.setProductImage('p3', null);
    act.ackPromo('p1', { restorePrice: true });
    act.deleteProduct('p3');
    await done();
    expect(writes()).toEqual([
      'update products/p2',
      'set audit/*',
      'update products/p2',
      'update products/p3',
      'set audit/*',
      'update products/p3',
      'update products/p1',
      'set audit/*',
      'delete products/p3',
      'set audit/*',
    ]);
    expect(doc('products/p2')).toEqual({ name: 'Azúcar', price: 950, cost: 550, minStock: 3 });
    expect(doc('products/p1')).toEqual({ name: 'Yerba', price: 1500, regularPrice: 0, promoEnded: false, promoOn: false });
    expect(audit()).toEqual([
      'edicion_rapida: Azúcar: price=900, minStock=3',
      'precios_masivos: Aumento 10% · 3 producto(s)',
      'promo_finalizada: Yerba · vuelve al precio normal',
      'producto_eliminado: Fideos',
    ]);
  });

  it('ackPromo without restoring keeps the promotion price; the promotion no longer reads as ended', async () => {
    const { act, done, doc, audit, session } = await testShop({
      'products/p1': { name: 'Yerba', price: 1100, regularPrice: 1500, promoQty: 0, promoOn: true },
    });
    const shown = () => session.getSnapshot().data.products.find((p) => p.id === 'p1');
    expect(shown()).toMatchObject({ promoEnded: true });
    act.ackPromo('p1');
    await done();
    expect(doc('products/p1')).toEqual({ name: 'Yerba', price: 1100, regularPrice: 1500, promoQty: 0, promoOn: false, promoEnded: false });
    expect(shown()).toMatchObject({ promoEnded: false });
    expect(audit()).toEqual(['promo_finalizada: Yerba']);
  });

  it('combos: created active, paused and resumed, deleted; only creation is logged', async () => {
    const { act, done, writes, docsIn, audit, session } = await testShop();
    act.savePromo({ name: 'Yerba + Azúcar', list: 2300, price: 2000, cost: 1500, validUntil: '2025-04-01', components: [] });
    await done();
    const [promo] = session.getSnapshot().data.promos;
    expect(docsIn('promos')[0]).toMatchObject({ name: 'Yerba + Azúcar', active: true, createdAt: NOW });
    act.togglePromo(promo?.id as string);
    await done();
    expect(docsIn('promos')[0]).toMatchObject({ active: false });
    act.togglePromo(promo?.id as string);
    await done();
    expect(docsIn('promos')[0]).toMatchObject({ active: true });
    act.deletePromo(promo?.id as string);
    await done();
    expect(writes()).toEqual(['set promos/*', 'set audit/*', 'update promos/*', 'update promos/*', 'delete promos/*']);
    expect(audit()).toEqual(['promo_creada: Yerba + Azúcar']);
  });
});

describe('example catalog', () => {
  it.each([
    ['779000100001', 9],
    ['779000100002', 6],
    ['779000100010', 1],
    ['779000100012', 5],
    ['400638133393', 1],
  ])('EAN-13 check digit of %s is %i', (digits, check) => {
    expect(checkDigitFor(digits)).toBe(check);
  });

  it('loads the 12 examples with expiry counted from today (−1 is yesterday)', async () => {
    const examples = exampleProducts(new Date(NOW));
    expect(examples.map((e) => e.id)).toEqual(['ej1', 'ej2', 'ej3', 'ej4', 'ej5', 'ej6', 'ej7', 'ej8', 'ej9', 'ej10', 'ej11', 'ej12']);
    expect(examples.find((e) => e.id === 'ej10')?.record).toEqual({
      barcode: '7790001000101',
      name: 'Pan Lactal Grande',
      category: 'Panificados',
      stock: 6,
      minStock: 4,
      expiry: '2025-03-13',
      cost: 1300,
      price: 1900,
    });
    expect(examples[0]?.record).toMatchObject({ barcode: '7790001000019', expiry: '2025-07-12' });
    expect(examples[11]?.record.barcode).toBe('7790001000125');

    const { act, done, writes, audit } = await testShop({ 'products/ej1': { name: 'Vieja', stock: 99 } });
    act.seedExamples();
    await done();
    expect(writes()).toHaveLength(13);
    expect(audit()).toEqual(['productos_ejemplo: 12 productos de ejemplo']);
  });
});
