// What the counter needs of a product. The session's normalised products have
// all of these fields (with their defaults filled in) and more.
export interface CounterProduct {
  id: string;
  name: string;
  barcode: string;
  internalCode?: string;
  category: string;
  stock: number;
  price: number;
  cost: number;
  /** Expiry day (2025-03-14), or empty for none. */
  expiry: string;
  /** Units still to be sold at a promotion price. */
  promoQty?: number;
}
