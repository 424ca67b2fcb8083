import { describe, expect, it } from 'vitest';
import {
  addLine,
  addProduct,
  cartTotal,
  cartUnits,
  minusOne,
  plusOne,
  productLine,
  removeLine,
  stockShortage,
  unitsInCart,
  type Cart,
  type CartLine,
  type ProductLookup,
} from './cart';
import { lastScanned } from './lastScanned';
import { manualLine, manualLineErrors, manualLineValid, MANUAL_START } from './manualLine';
import { catalog, lookup, product } from './testCatalog';

const NBSP = /\u00a0/g;
const byId = (id: string) => catalog.find((p) => p.id === id)!;
const now = new Date(2025, 2, 14, 10, 0); // 14 March 2025, local time

/** A combo that takes one cola and two dulce de leche alfajores per unit. */
const combo: CartLine = {
  key: 'c-promo1',
  kind: 'combo',
  refId: 'promo1',
  name: '🎁 Cola + 2 alfajores',
  price: 2500,
  cost: 1960,
  components: [
    { productId: 'cola', qty: 1 },
    { productId: 'ddl', qty: 2 },
  ],
  qty: 1,
};

function add(cart: Cart, id: string, n = 1): Cart {
  return addProduct(cart, byId(id), n, lookup, now).cart;
}

describe('cart rules', () => {
  it.each<[string, () => Cart, string, number, string | null]>([
    ['3 of a product with 2 in stock', () => [], 'cola', 3, 'Gaseosa Cola 1.5L'],
    ['2 of a product with 2 in stock', () => [], 'cola', 2, null],
    ['one more after the stock is in the cart', () => add([], 'cola', 2), 'cola', 1, 'Gaseosa Cola 1.5L'],
    ['a product also taken by a combo line', () => addLine([], combo, 2, lookup).cart, 'cola', 1, 'Gaseosa Cola 1.5L'],
    ['a product the combo does not touch', () => addLine([], combo, 2, lookup).cart, 'triple', 5, null],
  ])('stock check: %s', (_name, cart, id, n, short) => {
    expect(stockShortage(cart(), productLine(byId(id)), n, lookup)).toBe(short);
  });

  it('a combo checks every component, component units times line units', () => {
    const tight: ProductLookup = (id) => ({ ...lookup(id)!, stock: id === 'ddl' ? 4 : 10 });
    expect(stockShortage([], combo, 2, tight)).toBeNull(); // 4 alfajores
    expect(stockShortage([], combo, 3, tight)).toBe('Alfajor Dulce de Leche'); // 6 alfajores
    expect(unitsInCart(addLine([], combo, 2, tight).cart, 'ddl')).toBe(4);
  });

  it('a product that no longer exists is reported as "producto"', () => {
    const gone: ProductLookup = (id) => (id === 'cola' ? undefined : lookup(id));
    const change = addLine([], combo, 1, gone);
    expect(change.changed).toBe(false);
    expect(change.flash).toEqual({ kind: 'err', text: 'Sin stock suficiente: producto' });
  });

  it.each<[string, number, string]>([
    ['one unit', 1, 'Alfajor Triple Chocolate · $ 700'],
    ['three units', 3, '3× Alfajor Triple Chocolate · $ 700'],
    ['half a unit', 0.5, '0,5× Alfajor Triple Chocolate · $ 700'],
  ])('adding %s says so', (_name, n, text) => {
    const change = addProduct([], byId('triple'), n, lookup, now);
    expect(change.flash?.kind).toBe('ok');
    expect(change.flash?.text.replace(NBSP, ' ')).toBe(text);
  });

  it('scanning again joins the same line; other products get their own', () => {
    let cart = add([], 'triple');
    cart = add(cart, 'ddl', 2);
    cart = add(cart, 'triple', 3);
    expect(cart.map((l) => [l.key, l.qty])).toEqual([
      ['p-triple', 4],
      ['p-ddl', 2],
    ]);
    expect(cartTotal(cart)).toBe(4 * 700 + 2 * 600);
    expect(cartUnits(cart)).toBe(6);
  });

  it('a refused add changes nothing but still shows the product in the last scanned card', () => {
    const cart = add([], 'triple');
    const change = addProduct(cart, byId('cola'), 3, lookup, now);
    expect(change.cart).toBe(cart);
    expect(change.changed).toBe(false);
    expect(change.flash).toEqual({ kind: 'err', text: 'Sin stock suficiente: Gaseosa Cola 1.5L' });
    expect(change.last?.id).toBe('cola');
  });

  it.each<[string, string, boolean]>([
    ['expired yesterday', '2025-03-13', false],
    ['expires today', '2025-03-14', true],
    ['expires tomorrow', '2025-03-15', true],
    ['expired last year', '2024-12-31', false],
    ['no expiry day', '', true],
  ])('a product that %s can be added: %s', (_name, expiry, sellable) => {
    const p = product({ id: 'leche', name: 'Leche Entera 1L', expiry });
    const change = addProduct([], p, 1, () => p, now);
    expect(change.changed).toBe(sellable);
    if (!sellable) {
      expect(change.flash).toEqual({ kind: 'err', text: 'Leche Entera 1L está VENCIDO — no se puede vender' });
      expect(change.last).toBeNull();
    }
  });

  it('fractions add up to what was typed, and a line stops at 9999 units', () => {
    let cart = add([], 'triple', 0.1);
    cart = add(cart, 'triple', 0.2);
    expect(cart[0]?.qty).toBe(0.3);
    expect(cartUnits(add(cart, 'ddl', 1.5))).toBe(1.8);
    expect(minusOne(add(cart, 'triple', 1), 'p-triple')[0]?.qty).toBe(0.3);
    expect(minusOne(cart, 'p-triple')).toEqual([]);
    const line = manualLine({ ...MANUAL_START, price: '10', qty: '9999' }, 'x9');
    const full = addLine([], line, line.qty, lookup).cart;
    expect(plusOne(full, 'm-x9', lookup)).toMatchObject({ changed: false, flash: { text: 'La cantidad no puede pasar de 9.999' } });
  });

  it('a line keeps the price it was added at', () => {
    const cart = add([], 'triple');
    const repriced = { ...byId('triple'), price: 800 };
    const next = addProduct(cart, repriced, 1, lookup, now).cart;
    expect(next[0]).toMatchObject({ qty: 2, price: 700 });
  });

  it('plus checks stock; minus removes the line at 0; trash removes it', () => {
    let cart = add([], 'cola');
    let change = plusOne(cart, 'p-cola', lookup);
    expect(change.changed).toBe(true);
    cart = change.cart;
    change = plusOne(cart, 'p-cola', lookup);
    expect(change.changed).toBe(false);
    expect(change.flash?.text).toBe('Sin stock suficiente: Gaseosa Cola 1.5L');
    cart = minusOne(cart, 'p-cola');
    expect(cart[0]?.qty).toBe(1);
    expect(minusOne(cart, 'p-cola')).toEqual([]);
    expect(removeLine(add(cart, 'triple'), 'p-cola').map((l) => l.key)).toEqual(['p-triple']);
  });

  it('a product line is one component of itself at the current price and cost', () => {
    expect(productLine(byId('cola'))).toEqual({
      key: 'p-cola',
      kind: 'product',
      refId: 'cola',
      name: 'Gaseosa Cola 1.5L',
      price: 1800,
      cost: 1200,
      components: [{ productId: 'cola', qty: 1 }],
      qty: 1,
    });
  });
});

describe('manual lines', () => {
  it.each<[string, Partial<typeof MANUAL_START>, boolean]>([
    ['price and one unit', { price: '500' }, true],
    ['no price', {}, false],
    ['price 0', { price: '0' }, false],
    ['price not a number', { price: 'abc' }, false],
    ['half a unit', { price: '500', qty: '0,5' }, true],
    ['quantity with decimals', { price: '500', qty: '2.9' }, true],
    ['empty quantity', { price: '500', qty: '' }, false],
    ['negative quantity', { price: '500', qty: '-1' }, false],
    ['too many units', { price: '500', qty: '10000' }, false],
    ['a price of eleven digits', { price: '99999999999' }, false],
    ['a negative cost', { price: '500', cost: '-1' }, false],
    ['a description of a page', { price: '500', description: 'x'.repeat(61) }, false],
  ])('%s: valid %s', (_name, fields, valid) => {
    expect(manualLineValid({ ...MANUAL_START, ...fields })).toBe(valid);
  });

  it('tells each field what is wrong with it', () => {
    expect(manualLineErrors({ description: '', price: '99999999999', qty: '0', cost: '-5' })).toEqual({
      description: '',
      price: 'El precio no puede pasar de $\u00a099.999.999',
      qty: 'La cantidad tiene que ser mayor que 0',
      cost: 'El costo no puede ser negativo',
    });
  });

  it('adds to the total and takes no stock', () => {
    const line = manualLine({ ...MANUAL_START, price: '500', qty: '2' }, 'x1');
    expect(line).toEqual({ key: 'm-x1', kind: 'manual', refId: null, name: 'Varios', price: 500, cost: 0, components: [], qty: 2 });
    const cart = addLine(add([], 'triple'), line, line.qty, lookup).cart;
    expect(cartTotal(cart)).toBe(700 + 1000);
    expect(unitsInCart(cart, 'triple')).toBe(1);
  });

  it('takes the trimmed description, the cost and the quantity as typed (1,5 kg)', () => {
    const line = manualLine({ description: '  Fotocopias ', price: '50', qty: '3.7', cost: '20' }, 'x2');
    expect(line).toMatchObject({ name: 'Fotocopias', price: 50, cost: 20, qty: 3.7 });
    expect(manualLine({ ...MANUAL_START, price: '1000', qty: '1,5' }).qty).toBe(1.5);
  });
});

describe('last scanned card', () => {
  it.each<[string, number, number, string, number, number | null]>([
    ['stock 5 with 2 in the cart', 5, 2, 'Último escaneado · 2 en el ticket', 3, null],
    ['one unit in the cart', 5, 1, 'Último escaneado', 4, null],
    ['more in the cart than in stock', 1, 3, 'Último escaneado · 3 en el ticket', 0, null],
  ])('%s', (_name, stock, inCart, caption, stockLeft, promoLeft) => {
    const p = product({ id: 'yogur', stock: 10 });
    const cart = addProduct([], p, inCart, () => p, now).cart;
    expect(lastScanned({ ...p, stock }, cart)).toEqual({ caption, inCart, stockLeft, promoLeft });
  });

  it('counts promotion units left', () => {
    const p = product({ id: 'yogur', promoQty: 3 });
    const cart = addProduct([], p, 2, () => p, now).cart;
    expect(lastScanned(p, cart).promoLeft).toBe(1);
    expect(lastScanned(p, addProduct(cart, p, 2, () => p, now).cart).promoLeft).toBe(0);
  });
});
