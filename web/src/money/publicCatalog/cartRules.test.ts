import { describe, expect, it } from 'vitest';
import { readCatalog, readCatalogRoughly, readCatalogStart } from './catalogData';
import { addOne, cartLines, orderLink, orderMessage, removeAll, removeOne, subtotalOf, unitsOf, type Cart } from './cartRules';

const nb = '\u00a0';
const { products, shop } = readCatalog({
  products: [
    { id: 'p1', name: 'Yerba Ñandú & Co.', price: 2500, category: 'Almacén' },
    { id: 'p2', name: 'Alfajor #1 🍫', price: 750.5, category: 'Golosinas', photo: 'abc' },
    { id: 'p3', name: 'Agua', price: 900 },
  ],
  shop: { shopName: 'Kiosco "Sol"', shopPhone: '3757 15-123456', deliveryFee: 3000, deliveryZone: 'Wanda' },
});
const byId = new Map(products.map((p) => [p.id, p]));

function cartOf(...ids: string[]): Cart {
  return ids.reduce<Cart>((c, id) => addOne(c, id), new Map());
}

describe('the cart', () => {
  it('keeps the order products were first added, removes at 0 and drops products no longer shown', () => {
    let cart = cartOf('p2', 'p1', 'p2', 'gone');
    expect([...cart]).toEqual([['p2', 2], ['p1', 1], ['gone', 1]]);
    cart = removeOne(removeOne(addOne(cart, 'p3'), 'p1'), 'p2');
    expect([...cart]).toEqual([['p2', 1], ['gone', 1], ['p3', 1]]);
    const lines = cartLines(cart, byId);
    expect(lines.map((l) => [l.product.id, l.qty, l.total])).toEqual([['p2', 1, 750.5], ['p3', 1, 900]]);
    expect([subtotalOf(lines), unitsOf(lines)]).toEqual([1650.5, 2]);
    expect([...removeAll(cart, 'p2')]).toEqual([['gone', 1], ['p3', 1]]);
  });
});

describe('the WhatsApp order', () => {
  const lines = cartLines(cartOf('p1', 'p2', 'p1'), byId);

  it.each([
    [
      'picked up at the shop',
      false,
      [
        'Hola! Quiero hacer un pedido en Kiosco "Sol":',
        `• 2 × Yerba Ñandú & Co. — $${nb}5.000`,
        `• 1 × Alfajor #1 🍫 — $${nb}751`,
        '',
        `Subtotal: $${nb}5.751`,
        `TOTAL: $${nb}5.751`,
        '',
        'Paso a retirarlo por el local.',
      ],
    ],
    [
      'delivered',
      true,
      [
        'Hola! Quiero hacer un pedido en Kiosco "Sol":',
        `• 2 × Yerba Ñandú & Co. — $${nb}5.000`,
        `• 1 × Alfajor #1 🍫 — $${nb}751`,
        '',
        `Subtotal: $${nb}5.751`,
        `Envío: $${nb}3.000`,
        `TOTAL: $${nb}8.751`,
        '',
        'Es con envío a domicilio. Mi dirección es: ',
      ],
    ],
  ])('%s', (_case, delivery, text) => {
    expect(orderMessage(lines, shop, delivery)).toBe(text.join('\n'));
  });

  it('delivery without a fee has no fee lines', () => {
    expect(orderMessage(lines, { ...shop, deliveryFee: 0 }, true).split('\n').slice(4)).toEqual([`Subtotal: $${nb}5.751`, `TOTAL: $${nb}5.751`, '', 'Es con envío a domicilio. Mi dirección es: ']);
  });

  it('goes to the shop’s number in the WhatsApp form, its text encoded so "&", "#" and emoji arrive intact', () => {
    const message = 'Yerba & Co. #1 🍫\n50% = $ 1.500?';
    const link = orderLink(shop.shopPhone, message);
    expect(link).toBe('https://wa.me/5493757123456?text=Yerba%20%26%20Co.%20%231%20%F0%9F%8D%AB%0A50%25%20%3D%20%24%201.500%3F');
    expect(new URL(link).searchParams.get('text')).toBe(message);
    expect(orderLink('543757123456', 'x')).toBe('https://wa.me/5493757123456?text=x');
    // Without a usable number WhatsApp asks whom to send it to.
    expect(orderLink('', 'x')).toBe('https://wa.me/?text=x');
    expect(orderLink('llamar al local', 'x')).toBe('https://wa.me/?text=x');
  });
});

describe('the catalog route as the view reads it', () => {
  it('sorts by name, reads pictures from the route and leaves out what is not a product', () => {
    const data = readCatalog({
      products: [{ id: 'b', name: 'Árbol', price: '10' }, { id: 'a', name: 'azúcar', price: 5, photo: 'v1' }, { name: 'sin id' }, 'x', { id: 'c', name: '' }],
      shop: { logo: 'L1', deliveryFee: 'mucho' },
    });
    expect(data.products.map((x) => [x.id, x.name, x.price, x.image])).toEqual([
      ['b', 'Árbol', 10, ''],
      ['a', 'azúcar', 5, '/api/catalog/photo/a?v=v1'],
      ['c', 'Sin nombre', 0, ''],
    ]);
    expect(data.shop).toEqual({ shopName: '', shopPhone: '', deliveryFee: 0, deliveryZone: '', logo: '/api/catalog/logo?v=L1' });
    expect(readCatalog(null)).toEqual({ products: [], shop: { shopName: '', shopPhone: '', deliveryFee: 0, deliveryZone: '', logo: '' } });
  });

  it('orders like the Spanish collator with numbers by value, and searches on folded name, category and brand', () => {
    const names = [
      'Agua 10 L', 'agua 2 l', 'Agua 2 L', 'Ágil', 'agil', 'Zapallo', 'zanahoria', 'Ñandú', 'Nuez', 'Ñoqui 500g', 'Ñoqui 1000g',
      'Café', 'cafe', 'CAFÉ molido', 'café-molido', 'Yerba 1 kg', 'Yerba 0,5 kg', 'Yerba 500 g', '10 huevos', '2 huevos', '  espacio',
      'x', 'X 2', 'x10', 'x9', 'Ø', 'über', 'Uva', 'Vino 750 ml', 'Vino 1125 ml', 'ölfilter',
    ];
    // Shuffled in a fixed way, so the order comes from the names alone.
    const shuffled = names.map((name, i) => ({ id: `p${(i * 7) % names.length}`, name, price: 1, category: 'Rubro Ñ', brand: 'Marca É' }));
    const data = readCatalog({ products: [...shuffled].reverse() });
    const collator = new Intl.Collator('es', { numeric: true });
    expect(data.products.map((p) => p.name)).toEqual([...names].sort((a, b) => collator.compare(a, b)));
    const fold = (t: string) => t.toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '');
    for (const p of data.products) expect(p.search).toBe(fold(`${p.name}\n${p.category}\n${p.brand}`));
  });

  it('reads of a long list only its first products, in the same order, with the count and chips of all', () => {
    const names = ['Zapallo', 'yerba', 'Ñandú', '10 huevos', 'Agua 2 L', 'Ácido', 'agua', 'Arroz', 'Café', 'Banana', '(oferta) Pan', 'Té'];
    const products = [
      ...names.map((name, i) => ({ id: `p${i}`, name, price: i, category: i % 3 ? 'Almacén' : 'Frutas' })),
      { name: 'sin id' },
      { id: 'x', category: 'Bebidas' },
    ];
    const body = { products, shop: { shopName: 'Sol' } };
    const whole = readCatalogRoughly(body).data;
    for (const count of [1, 2, 3, 4, 6]) {
      const start = readCatalogStart(body, count)!;
      expect(start.products).toEqual(whole.products.slice(0, count));
      expect(start.shop).toEqual(whole.shop);
      expect(start.partial).toEqual({ total: 13, chips: ['Almacén', 'Bebidas', 'Frutas'] });
    }
    expect(readCatalogStart(body, 7)).toBeNull();
  });
});
