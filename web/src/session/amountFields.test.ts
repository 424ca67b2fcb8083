// Every kind of field where a person types an amount, a percentage or a
// quantity reads the same text as the same number (and refuses the same
// texts), whatever screen it is on.
import { describe, expect, it } from 'vitest';
import { formOf, editorProblem, savedRecord } from '../catalog/editorForm';
import { inlineOutcome } from '../catalog/inlineEdit';
import { emptyNewProduct, newProductProblem, newProductRecord } from '../catalog/intake/intakeFlow';
import { readPercent } from '../catalog/prices/bulkPrice';
import { computePack, initialPackPromo, lenient, priceFromMargin } from '../catalog/pricing';
import { typedMargin } from '../catalog/promos/minMargin';
import { recordedQty, stockFormProblem } from '../catalog/stockForm';
import { manualLine, manualLineErrors, MANUAL_START } from '../counter/manualLine';
import { parseScan } from '../counter/scanText';
import { typedNumber } from '../counter/typedNumber';
import { paymentError } from '../money/accountRules';
import { typedAmount, unreadableAmount } from '../money/typedAmount';
import { nonNegative } from '../team/settings/settingValues';
import { amountEcho } from './amountEcho';
import { fieldText, readAmount } from './records/amount';

/** Each money field, as the value it would save from a typed text. */
const MONEY_FIELDS: Record<string, (typed: string) => number | null | undefined> = {
  'editor: costo': (t) => savedRecord({ ...formOf(null), cost: t }, null).cost as number,
  'editor: precio': (t) => savedRecord({ ...formOf(null), price: t }, null).price as number,
  'lista: precio al tocar': (t) => {
    const o = inlineOutcome('price', 1, t, { cost: 0, price: 1 });
    return o.kind === 'save' ? Number(o.value) : null;
  },
  'lista: costo al tocar': (t) => {
    const o = inlineOutcome('cost', 1, t, { cost: 1, price: 1e9 });
    return o.kind === 'save' ? Number(o.value) : null;
  },
  'ingreso: producto nuevo, costo': (t) => newProductRecord('7790001000019', { ...emptyNewProduct, cost: t }).cost as number,
  'ingreso: producto nuevo, precio': (t) => newProductRecord('7790001000019', { ...emptyNewProduct, price: t }).price as number,
  'ingreso / movimiento: nuevo costo': (t) => computePack(initialPackPromo, '1', t, 0).cost,
  'bulto: costo total': (t) => computePack({ ...initialPackPromo, packOn: true, total: t, units: '1' }, '0', '0', 0).pack?.total,
  'promo: precio': (t) => computePack({ ...initialPackPromo, promoOn: true, promoPrice: t }, '1', '0', 0).promo?.price,
  'meta del día': (t) => nonNegative(t),
  'gastos, retiros, envío, límite, pago de fiado, caja': (t) => typedAmount(t),
  'caja: cobro y pagos divididos': (t) => typedNumber(t),
  'caja: producto sin código, precio': (t) => manualLine({ ...MANUAL_START, price: t }, 'x').price,
  'caja: producto sin código, costo': (t) => manualLine({ ...MANUAL_START, cost: t }, 'x').cost,
};

const QTY_FIELDS: Record<string, (typed: string) => number | null | undefined> = {
  'editor: stock': (t) => savedRecord({ ...formOf(null), stock: t }, null).stock as number,
  'editor: stock mínimo': (t) => savedRecord({ ...formOf(null), minStock: t }, null).minStock as number,
  'baja de stock': (t) => recordedQty({ kind: 'baja', product: null, qty: t, cost: '', pack: initialPackPromo }),
  'caja: producto sin código, cantidad': (t) => manualLine({ ...MANUAL_START, qty: t }, 'x').qty,
  'bulto: unidades': (t) => computePack({ ...initialPackPromo, packOn: true, total: '1', units: t }, '0', '0', 0).pack?.units,
};

const PERCENT_FIELDS: Record<string, (typed: string) => number | null | undefined> = {
  'aumento de precios': (t) => {
    const r = readPercent(t);
    return r && 'percent' in r ? r.percent : null;
  },
  'margen mínimo de combos (Equipo)': (t) => nonNegative(t, true),
  'margen mínimo de combos (Combos)': (t) => typedMargin(t),
  'otro %': (t) => lenient(t),
};

// Typed text → the number every field of the kind must read.
const READ: [string, number][] = [
  ['1500', 1500],
  ['1.500', 1500],
  ['2.100', 2100],
  ['50.000', 50000],
  ['1.500,50', 1500.5],
  ['1.234,50', 1234.5],
  ['1500,5', 1500.5],
  ['850,75', 850.75],
  ['$ 1.500', 1500],
  ['$1.500,00', 1500],
  ['1.5', 1.5], // a lone point not followed by exactly three digits is a decimal point
  ['1.50', 1.5],
  ['0,5', 0.5],
  ['0.500', 0.5], // a leading 0 groups nothing
  ['1,500.50', 1500.5],
  ['1,500', 1.5], // a lone comma is the decimal mark, before three digits too
  ['1,125', 1.125],
  ['12', 12],
];

const REFUSED = ['abc', '1.50.0', '12a', '1,5,0'];

describe.each([
  ['money', MONEY_FIELDS],
  ['qty', QTY_FIELDS],
  ['percent', PERCENT_FIELDS],
] as const)('%s fields', (kind, fields) => {
  const texts = kind === 'percent' ? READ.filter(([, n]) => n <= 200) : READ;
  it.each(Object.keys(fields))('%s reads every text alike', (field) => {
    const got = texts.map(([t]) => [t, fields[field]!(t)]);
    expect(got).toEqual(texts.map(([t, n]) => [t, n]));
  });

  it.each(texts)('%j is echoed as what was understood', (typed, n) => {
    const r = readAmount(typed, { percent: kind === 'percent' });
    expect(r).toEqual({ ok: true, value: n });
    expect(amountEcho(typed, kind)?.ok).toBe(true);
  });
});

describe('texts that read two ways or not at all', () => {
  it.each(REFUSED)('%j is refused where a form checks before saving, and counts as nothing where it cannot', (typed) => {
    const message = unreadableAmount(typed);
    expect(message).toMatch(/no es un monto/);
    expect(editorProblem({ ...formOf(null), name: 'Yerba', barcode: '7790001000019', cost: typed, price: '100' }, [], null)).toEqual({
      field: 'cost',
      message,
    });
    expect(editorProblem({ ...formOf(null), name: 'Yerba', barcode: '7790001000019', price: typed }, [], null)).toEqual({ field: 'price', message });
    expect(inlineOutcome('price', 1, typed, { cost: 0, price: 1 })).toEqual({ kind: 'error', message });
    expect(newProductProblem({ ...emptyNewProduct, name: 'Yerba', cost: typed, price: '10' }, '7790001000019')).toBe(message);
    expect(
      stockFormProblem({ kind: 'entrada', product: { stock: 0, cost: 1 }, qty: '1', cost: typed, pack: initialPackPromo }),
    ).toEqual({ field: 'cost', message });
    expect(paymentError(typed, 1000)).toBe(message);
    expect(nonNegative(typed)).toBeNull();
    expect(readPercent(typed)).toHaveProperty('error');
    expect(typedMargin(typed)).toBeNull();
    expect(manualLineErrors({ ...MANUAL_START, price: typed }).price).not.toBe('');
    expect(amountEcho(typed, 'money')).toEqual({ ok: false, text: message });
    // Lenient readers that only compute a figure count it as 0, never as a guess.
    expect([typedAmount(typed), typedNumber(typed), lenient(typed), priceFromMargin(typed, 40)]).toEqual([0, 0, 0, 0]);
  });

  it('the scan box reads its quantity by the same rules', () => {
    expect(parseScan('2.100*pan')).toEqual({ error: 'Hasta 999 unidades por vez', code: 'pan' });
    expect(parseScan('1,5*pan')).toEqual({ qty: 1.5, code: 'pan' });
    expect(parseScan('1,500*pan')).toEqual({ qty: 1.5, code: 'pan' });
  });
});

describe('the echo and the field text', () => {
  it.each([
    ['1.500', 'money', '= $\u00a01.500,00'],
    ['850,75', 'money', '= $\u00a0850,75'],
    ['-200', 'money', '= -$\u00a0200,00'],
    ['1,5', 'qty', '= 1,5'],
    ['1.500', 'qty', '= 1.500'],
    ['+40%', 'percent', '= 40 %'],
    ['12,5 %', 'percent', '= 12,5 %'],
  ] as const)('%j as %s echoes %j', (typed, kind, text) => {
    expect(amountEcho(typed, kind)).toEqual({ ok: true, text });
  });

  it('says nothing while the field is empty', () => {
    expect(amountEcho('  ', 'money')).toBeNull();
  });

  it.each([1500.5, 1.125, 0.5, 2100, 499.125, -20.75, 1e21, 5e-7])('%s goes into a field as text that reads back the same', (n) => {
    expect(readAmount(fieldText(n))).toEqual({ ok: true, value: n });
  });

  it('a stored cost of 1,125 opens in the editor as 1,125, not 1125', () => {
    const form = formOf({ cost: 1.125, price: 2, stock: 1.5, minStock: 0, barcode: '', internalCode: '', name: 'x', category: '', brand: '', image: '', expiry: '', imageTried: false } as never);
    expect([form.cost, form.stock]).toEqual(['1,125', '1,5']);
    expect(savedRecord(form, null).cost).toBe(1.125);
  });
});
