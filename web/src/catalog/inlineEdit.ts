// What an in-place correction of a products table cell saves, if anything.
export type InlineField = 'name' | 'category' | 'cost' | 'price';

/** The value to save for a typed text, or undefined when nothing is saved. */
export function inlineValue(field: InlineField, old: string | number, typed: string): string | number | undefined {
  let next: string | number;
  if (field === 'cost' || field === 'price') {
    next = typed.trim() === '' ? 0 : Number(typed);
    if (!Number.isFinite(next) || next < 0) return undefined;
  } else {
    next = typed.trim();
  }
  if (String(next) === String(old)) return undefined;
  if (field === 'name' && next === '') return undefined;
  if (field === 'price' && !((next as number) > 0)) return undefined;
  return next;
}
