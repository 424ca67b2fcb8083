// The product a scanned or typed code names. A UPC-A code (12 digits) and its
// EAN-13 form (the same digits after a 0) name the same product, whichever of the
// two was stored; a shop's own short code is matched without regard to case.

/** What the lookup needs of a product; the session's normalised products fit. */
export interface CodedProduct {
  barcode: string;
  internalCode?: string;
}

export function findByCode<P extends CodedProduct>(products: readonly P[], text: string): P | undefined {
  const code = text.trim();
  if (!code) return undefined;
  const zeroCode = `0${code}`;
  for (const p of products) {
    const barcode = p.barcode;
    // A product without a barcode must not be found by the text "0".
    if (barcode && (barcode === code || barcode === zeroCode || `0${barcode}` === code)) return p;
  }
  const upper = code.toUpperCase();
  for (const p of products) {
    if (p.internalCode && p.internalCode.toUpperCase() === upper) return p;
  }
  return undefined;
}
