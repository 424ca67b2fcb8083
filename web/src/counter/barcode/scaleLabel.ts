// Labels printed by a shop's scale: an EAN-13 that starts with 2 (codes kept
// for in-store use) holding the product's short code and either the amount to
// pay or the weight. Layout: "2", one free digit, the product code in 5 digits,
// the value in 5 digits, the check digit: 2 0 01234 01500 C. The shop's setting
// says whether the value is pesos (the amount) or grams (the weight).
import { checkDigitOk } from '../../session/records/checkDigit';
import { roundQty } from '../../session/records/num';

export type ScaleLayout = 'precio' | 'peso';

export const SCALE_LAYOUTS: { key: ScaleLayout; label: string }[] = [
  { key: 'precio', label: 'El importe a cobrar, en pesos (2 · código de 5 · importe de 5)' },
  { key: 'peso', label: 'El peso, en gramos (2 · código de 5 · gramos de 5)' },
];

/** The shop's setting as a layout; anything unknown is the amount, the usual label here. */
export function scaleLayout(setting: string): ScaleLayout {
  return setting === 'peso' ? 'peso' : 'precio';
}

export interface ScaleLabel {
  /** The product's short code on the scale, without leading zeros. */
  plu: string;
  /** Pesos or grams, as the layout says. */
  value: number;
}

export function readScaleLabel(code: string): ScaleLabel | null {
  const text = code.trim();
  if (!/^2\d{12}$/.test(text) || !checkDigitOk(text)) return null;
  return { plu: text.slice(2, 7).replace(/^0+(?=\d)/, ''), value: Number(text.slice(7, 12)) };
}

interface ScaleProduct {
  barcode: string;
  internalCode?: string;
  price: number;
}

/** The product whose short numeric code (internal code, else barcode) is the label's. */
export function findScaleProduct<P extends ScaleProduct>(products: readonly P[], plu: string): P | undefined {
  const same = (code: string | undefined) => !!code && /^\d{1,6}$/.test(code) && code.replace(/^0+(?=\d)/, '') === plu;
  return products.find((p) => same(p.internalCode)) ?? products.find((p) => same(p.barcode));
}

/**
 * What the label sells: the weight in kilos and the price per kilo of the line,
 * so that weight × price is the label's amount. A weight label sells at the
 * catalog's price per kilo; an amount label charges exactly its amount.
 */
export function scaleSale(label: ScaleLabel, layout: ScaleLayout, pricePerKilo: number): { qty: number; price: number } | { error: string } {
  if (!(label.value > 0)) return { error: 'La etiqueta de la balanza marca 0' };
  if (layout === 'peso') return { qty: roundQty(label.value / 1000), price: pricePerKilo };
  if (!(pricePerKilo > 0)) return { error: 'Cargá el precio por kilo del producto para vender con etiqueta de balanza' };
  const qty = Math.max(0.001, roundQty(label.value / pricePerKilo));
  return { qty, price: label.value / qty };
}
