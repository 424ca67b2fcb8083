// Names in the order people expect here ("Agua 2 L" before "Agua 10 L"),
// with the collator made on first use: creating one costs a slow phone
// tens of milliseconds, which a page that never sorts should not pay.
let collator: Intl.Collator | null = null;

export function compareNames(a: string, b: string): number {
  collator ??= new Intl.Collator('es', { numeric: true });
  return collator.compare(a, b);
}
