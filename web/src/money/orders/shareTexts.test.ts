import { describe, expect, it } from 'vitest';
import { categoriesOf, featured, priceListText, shownProducts, socialTexts } from './shareTexts';

const p = (name: string, price: number, category: string, stock = 10, minStock = 0, expiry = '') => ({ name, price, category, stock, minStock, expiry });
const nb = '\u00a0';
const TODAY = '2025-03-01';

const catalog = [
  p('Yerba Playadito 1kg', 4500, 'Almacén', 20, 5),
  p('Café & Leche', 1250.5, 'Almacén', 3, 2),
  p('Agua "Eco" 2L', 900, 'Bebidas', 12, 4),
  p('Ñoquis #1', 2100, '', 40, 4),
  p('Alfajor vencido', 700, 'Golosinas', 5, 0, '2025-02-28'),
  p('Alfajor sin stock', 700, 'Golosinas', 0),
  p('Alfajor de hoy', 800, 'Golosinas', 2, 0, '2025-03-01'),
];
const shown = shownProducts(catalog, TODAY);
const shop = { shopName: 'Kiosco Ñandú', deliveryFee: 3000, deliveryZone: 'Wanda, Misiones' };

describe('the products the texts show', () => {
  it('leave out sold-out and expired products, keep those without expiry or expiring today', () => {
    expect(shown.map((x) => x.name)).toEqual(['Yerba Playadito 1kg', 'Café & Leche', 'Agua "Eco" 2L', 'Ñoquis #1', 'Alfajor de hoy']);
    expect(categoriesOf(shown)).toEqual(['Almacén', 'Bebidas', 'Golosinas', 'Varios']);
  });
});

describe('the price list', () => {
  it('has every included category in chip order, products by name, the delivery and the closing line', () => {
    expect(priceListText(shown, categoriesOf(shown), shop, TODAY)).toBe(
      [
        '*Kiosco Ñandú* · Lista de precios',
        'Actualizada el 1/3/2025',
        '',
        '*Almacén*',
        `• Café & Leche: $${nb}1.251`,
        `• Yerba Playadito 1kg: $${nb}4.500`,
        '',
        '*Bebidas*',
        `• Agua "Eco" 2L: $${nb}900`,
        '',
        '*Golosinas*',
        `• Alfajor de hoy: $${nb}800`,
        '',
        '*Varios*',
        `• Ñoquis #1: $${nb}2.100`,
        '',
        `🛵 Envío a Wanda, Misiones: $${nb}3.000`,
        'Hacé tu pedido por este mismo chat 😊',
      ].join('\n'),
    );
  });

  it('without delivery fee, zone or some categories', () => {
    expect(priceListText(shown, ['Varios', 'Bebidas'], { ...shop, deliveryFee: 0 }, '2025-12-24')).toBe(
      ['*Kiosco Ñandú* · Lista de precios', 'Actualizada el 24/12/2025', '', '*Varios*', `• Ñoquis #1: $${nb}2.100`, '', '*Bebidas*', `• Agua "Eco" 2L: $${nb}900`, '', 'Hacé tu pedido por este mismo chat 😊'].join('\n'),
    );
    expect(priceListText([], [], { ...shop, deliveryZone: ' ' }, TODAY).split('\n').slice(-2)).toEqual([`🛵 Envío a domicilio: $${nb}3.000`, 'Hacé tu pedido por este mismo chat 😊']);
  });
});

describe('the social texts', () => {
  it('feature the products far above their minimum, by stock', () => {
    expect(featured(shown).map((x) => x.name)).toEqual(['Ñoquis #1', 'Yerba Playadito 1kg']);
    const [weekend, prices, top] = socialTexts(shown, shop);
    expect(weekend).toBe(
      ['🔥 ¡Se viene el fin de semana y en Kiosco Ñandú tenemos de todo!', `• Ñoquis #1 a $${nb}2.100`, `• Yerba Playadito 1kg a $${nb}4.500`, '📍 Te esperamos. También hacemos envíos a Wanda, Misiones.'].join('\n'),
    );
    expect(prices).toBe(['😍 Mirá estos precios de hoy en Kiosco Ñandú:', `✅ Ñoquis #1 — $${nb}2.100`, `✅ Yerba Playadito 1kg — $${nb}4.500`, '¡Pedí por WhatsApp y te lo preparamos!'].join('\n'));
    expect(top).toBe(['🛒 Kiosco Ñandú | Lo más pedido de la semana', `1. Ñoquis #1 $${nb}2.100`, `2. Yerba Playadito 1kg $${nb}4.500`, 'Escribinos y lo reservamos 💬'].join('\n'));
  });

  it('with none far above its minimum, feature the three with most stock; without delivery no delivery sentence', () => {
    const low = shown.map((x) => ({ ...x, minStock: 100 }));
    expect(featured(low).map((x) => x.name)).toEqual(['Ñoquis #1', 'Yerba Playadito 1kg', 'Agua "Eco" 2L']);
    expect(socialTexts(low, { ...shop, deliveryFee: 0 })[0]?.split('\n').at(-1)).toBe('📍 Te esperamos.');
  });
});
