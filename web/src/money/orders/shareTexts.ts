// The texts the shop shares: the price list for WhatsApp and three ready
// posts for Facebook and Instagram, made from the products in stock.
import { money } from '../../session/format';
import type { Product } from '../../session/records/types';
import { compareNames } from '../../session/nameOrder';

type Listed = Pick<Product, 'name' | 'price' | 'category' | 'stock' | 'minStock' | 'expiry'>;

/** The category a product is listed under when it has none. */
export const NO_CATEGORY = 'Varios';


/** In stock and not expired: an expiry day before today leaves a product out; none keeps it. */
export function isShown(p: Pick<Product, 'stock' | 'expiry'>, today: string): boolean {
  const expiry = String(p.expiry ?? '');
  return p.stock > 0 && (expiry === '' || expiry >= today);
}

export function shownProducts<P extends Pick<Product, 'stock' | 'expiry'>>(products: readonly P[], today: string): P[] {
  return products.filter((p) => isShown(p, today));
}

export function categoryOf(p: Pick<Product, 'category'>): string {
  return String(p.category ?? '').trim() || NO_CATEGORY;
}

/** The categories of the products, each once, in plain character order. */
export function categoriesOf(products: readonly Pick<Product, 'category'>[]): string[] {
  return [...new Set(products.map(categoryOf))].sort();
}

/** The zone a delivery goes to, as the texts name it. */
export function zoneText(zone: string, none: string): string {
  return zone.trim() || none;
}

/** A stored day (2025-03-01) as es-AR writes it by default: 1/3/2025. */
export function numericDay(day: string): string {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  return m ? `${Number(m[3])}/${Number(m[2])}/${Number(m[1])}` : day;
}

export interface ShopTexts {
  shopName: string;
  deliveryFee: number;
  deliveryZone: string;
}

/** The price list: the included categories in the given order, their products by name. */
export function priceListText(shown: readonly Listed[], included: readonly string[], shop: ShopTexts, today: string): string {
  const name = shop.shopName.trim();
  const lines = [name ? `*${name}* · Lista de precios` : '*Lista de precios*', `Actualizada el ${numericDay(today)}`, ''];
  for (const category of included) {
    const products = shown.filter((p) => categoryOf(p) === category).sort((a, b) => compareNames(a.name, b.name));
    if (products.length === 0) continue;
    lines.push(`*${category}*`, ...products.map((p) => `• ${p.name}: ${money(p.price)}`), '');
  }
  if (shop.deliveryFee > 0) lines.push(`🛵 Envío a ${zoneText(shop.deliveryZone, 'domicilio')}: ${money(shop.deliveryFee)}`);
  lines.push('Hacé tu pedido por este mismo chat 😊');
  return lines.join('\n');
}

/** The three products to feature: plenty above their minimum, else simply the most stock. */
export function featured<P extends Listed>(shown: readonly P[]): P[] {
  const byStock = (a: P, b: P) => b.stock - a.stock;
  const plenty = shown.filter((p) => p.minStock > 0 && p.stock > 3 * p.minStock).sort(byStock);
  return (plenty.length > 0 ? plenty : [...shown].sort(byStock)).slice(0, 3);
}

/** Three ready posts for the featured products. */
export function socialTexts(shown: readonly Listed[], shop: ShopTexts): string[] {
  const top = featured(shown);
  const name = shop.shopName.trim();
  const delivery = shop.deliveryFee > 0 ? `También hacemos envíos a ${zoneText(shop.deliveryZone, 'domicilio')}.` : '';
  return [
    [
      `🔥 ¡Se viene el fin de semana y en ${name || 'el local'} tenemos de todo!`,
      ...top.map((p) => `• ${p.name} a ${money(p.price)}`),
      `📍 Te esperamos. ${delivery}`.trimEnd(),
    ],
    [`😍 Mirá estos precios de hoy${name ? ` en ${name}` : ''}:`, ...top.map((p) => `✅ ${p.name} — ${money(p.price)}`), '¡Pedí por WhatsApp y te lo preparamos!'],
    [
      name ? `🛒 ${name} | Lo más pedido de la semana` : '🛒 Lo más pedido de la semana',
      ...top.map((p, i) => `${i + 1}. ${p.name} ${money(p.price)}`),
      'Escribinos y lo reservamos 💬',
    ],
  ].map((lines) => lines.join('\n'));
}
