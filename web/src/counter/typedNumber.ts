// Numbers typed into the counter's fields, read leniently: empty or not a number
// counts as 0. A decimal comma is taken as the decimal point ("1500,50").
export function typedNumber(text: string): number {
  let t = text.trim();
  if (!t) return 0;
  if (t.includes(',') && !t.includes('.')) t = t.replace(',', '.');
  const n = Number(t);
  return Number.isFinite(n) ? n : 0;
}
