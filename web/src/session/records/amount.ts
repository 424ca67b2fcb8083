// Amounts as people type them in Argentina: "1500", "1.500" (a dot groups
// thousands), "1500,50" (a comma before the cents), "1.500,50", "$ 1.500,50".
// A text that reads two ways ("1,500": mil quinientos, or uno con cincuenta?)
// or not at all is refused with a message that says how to write it, never
// taken as 0. An empty text is 0: nothing typed.

export type Reading = { ok: true; value: number } | { ok: false; message: string };

const GROUPED_DOTS = /^[1-9]\d{0,2}(\.\d{3})+(,\d+)?$/; // 1.500 · 1.500.000 · 1.500,50
const DECIMAL_COMMA = /^\d+(,\d+)?$/; // 1500 · 1500,50
const DECIMAL_POINT = /^\d+\.\d+$/; // 1500.50 · 1.5 (not three digits after it: see GROUPED_DOTS)
const GROUPED_COMMAS = /^[1-9]\d{0,2}(,\d{3})+\.\d+$|^[1-9]\d{0,2}(,\d{3}){2,}$/; // 1,500.50 · 1,500,000
const AMBIGUOUS = /^[1-9]\d{0,2},\d{3}$/; // 1,500

function numberOf(text: string): number | 'ambiguous' | undefined {
  if (AMBIGUOUS.test(text)) return 'ambiguous';
  if (GROUPED_DOTS.test(text)) return Number(text.replaceAll('.', '').replace(',', '.'));
  if (DECIMAL_COMMA.test(text)) return Number(text.replace(',', '.'));
  if (DECIMAL_POINT.test(text)) return Number(text);
  if (GROUPED_COMMAS.test(text)) return Number(text.replaceAll(',', ''));
  return undefined;
}

/** An amount typed or stored: a number as it is, a text by the Argentine forms above. */
export function readAmount(input: unknown, what = 'un monto'): Reading {
  if (typeof input === 'number') {
    return Number.isFinite(input) ? { ok: true, value: input } : { ok: false, message: `${input} no es ${what}.` };
  }
  if (input === undefined || input === null) return { ok: true, value: 0 };
  const typed = String(input).trim();
  // The currency sign and spaces (a no-break one too) say nothing of the number.
  let text = typed.replace(/[\s\u00a0$]/g, '');
  if (text === '') return { ok: true, value: 0 };
  let sign = 1;
  if (text.startsWith('-') || text.startsWith('\u2212')) {
    sign = -1;
    text = text.slice(1);
  }
  const n = numberOf(text);
  if (n === 'ambiguous') {
    const [whole, rest] = text.split(',');
    return {
      ok: false,
      message: `“${typed}” se puede leer de dos formas: escribí ${whole}.${rest} o ${whole},${(rest ?? '').slice(0, 2)}.`,
    };
  }
  if (n === undefined || !Number.isFinite(n)) {
    return { ok: false, message: `“${typed}” no es ${what}: escribilo como 1.500 o 1500,50.` };
  }
  return { ok: true, value: sign * n };
}

/** The amount, or a thrown error carrying the message (inside an action's step). */
export function amountOrFail(input: unknown, what?: string): number {
  const r = readAmount(input, what);
  if (!r.ok) throw { code: 'invalid_argument', message: r.message };
  return r.value;
}
