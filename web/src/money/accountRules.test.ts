import { describe, expect, it } from 'vitest';
import type { CustomerRecord } from '../session/records/types';
import { accountTotals, creditAllowed, customerList, halfOf, isOverLimit, matchesCustomer, paymentError } from './accountRules';

const customer = (id: string, name: string, debt: number, extra: Partial<CustomerRecord> = {}): CustomerRecord => ({
  id,
  name,
  phone: '',
  note: '',
  limit: 0,
  active: true,
  debt,
  ...extra,
});

describe('debt and limit', () => {
  it.each([
    ['exactly at the limit', 10000, 10000, false],
    ['one cent over', 10000.01, 10000, true],
    ['one peso over', 10001, 10000, true],
    ['no limit', 999999, 0, false],
    ['limit lowered under the balance', 8000, 5000, true],
  ])('%s', (_, debt, limit, over) => {
    expect(isOverLimit({ debt, limit })).toBe(over);
  });

  it.each([
    ['reaches the limit exactly', 9000, 10000, 1000, true],
    ['one peso over', 9000, 10000, 1001, false],
    ['no limit', 50000, 0, 1e6, true],
    ['already over after lowering the limit', 8000, 5000, 1, false],
  ])('a credit sale that %s', (_, debt, limit, amount, allowed) => {
    expect(creditAllowed({ debt, limit }, amount)).toBe(allowed);
  });

  it.each([
    ['', 2500, 'Poné cuánto te pagó'],
    ['0', 2500, 'Poné cuánto te pagó'],
    ['abc', 2500, '“abc” no es un monto: escribilo como 1.500 o 1500,50.'],
    ['1.500', 2500, null],
    ['2.500,02', 2500, 'Te está pagando más de lo que debe ($\u00a02.500)'],
    ['2500', 2500, null],
    ['2500,01', 2500, null],
    ['2500.02', 2500, 'Te está pagando más de lo que debe ($\u00a02.500)'],
    ['1000', 2500, null],
  ])('a payment of %j on a debt of %d', (typed, debt, message) => {
    expect(paymentError(typed, debt)).toBe(message);
  });

  it('halves upward to a whole peso', () => {
    expect([halfOf(2501), halfOf(2500), halfOf(3)]).toEqual([1251, 1250, 2]);
  });
});

describe('customer list', () => {
  const list = [
    customer('a', 'Beto', 500),
    customer('b', 'Almacén Central', 500, { phone: '3757 123456' }),
    customer('c', 'Zoe', 9000, { limit: 5000 }),
    customer('d', 'Archivada', 700, { active: false }),
    customer('e', 'Carla', -300),
  ];

  it('searches names without accents and phones by a part', () => {
    expect(matchesCustomer(list[1]!, 'almacen')).toBe(true);
    expect(matchesCustomer(list[1]!, '123 4')).toBe(false);
    expect(matchesCustomer(list[1]!, '7 123')).toBe(true);
    expect(customerList(list, 'ALMACÉN').map((c) => c.id)).toEqual(['b']);
  });

  it('lists active customers by balance, equal balances by name; archived ones still count as owed', () => {
    expect(customerList(list, '').map((c) => c.name)).toEqual(['Zoe', 'Almacén Central', 'Beto', 'Carla']);
    expect(accountTotals(list)).toEqual({ owed: 10700, withDebt: 4, overLimit: 1 });
  });

  it('keeps its order for every letter, and follows a new list of customers', () => {
    expect(customerList(list, 'a').map((c) => c.name)).toEqual(['Almacén Central', 'Carla']);
    expect(customerList(list, '').map((c) => c.name)).toEqual(['Zoe', 'Almacén Central', 'Beto', 'Carla']);
    const paid = list.map((c) => (c.id === 'c' ? { ...c, debt: 0 } : c));
    expect(customerList(paid, '').map((c) => c.name)).toEqual(['Almacén Central', 'Beto', 'Zoe', 'Carla']);
    expect(customerList(list, '').map((c) => c.name)).toEqual(['Zoe', 'Almacén Central', 'Beto', 'Carla']);
  });
});
