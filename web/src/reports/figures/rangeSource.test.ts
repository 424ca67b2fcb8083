import { describe, expect, it } from 'vitest';
import type { JsonValue } from '../../data/json';
import type { RangeListener } from '../../data/liveRanges';
import { rangeSource } from './rangeSource';

describe('the records of days the device does not hold', () => {
  const held = {
    sales: { since: '2025-03-01T03:00:00.000Z', day: '2025-03-01' },
    expenses: { since: '2025-03-01', day: '2025-03-01' },
    accountMoves: { since: '2025-02-20', day: '2025-02-20', carried: { c1: -500 } },
  };
  const remote: Record<string, Record<string, JsonValue>> = {
    sales: { 'sales/V-1': { at: '2025-01-10T15:00:00.000Z', total: 1000, items: [] }, 'sales/V-2': { at: '2025-01-20T15:00:00.000Z', total: 5 } },
    expenses: { 'expenses/g1': { date: '2025-01-10', amount: 300 } },
    withdrawals: {},
    purchases: {},
    accountMoves: { 'accountMoves/a1': { date: '2025-01-10', type: 'pago', amount: 500, customerId: 'c1' } },
  };
  const asked: string[] = [];
  const watch = (c: string, from: string, to: string, listener: RangeListener) => {
    asked.push(`${c} ${from} ${to}`);
    queueMicrotask(() => listener({ docs: new Map(Object.entries(remote[c] ?? {})), error: null }));
    return () => {};
  };
  const source = rangeSource(() => held, watch);

  it('holds the days from the first whole day of every cut collection on', () => {
    expect(source.holds('2025-03-01', '2025-03-31')).toBe(true);
    expect(source.holds('2025-02-28', '2025-03-31')).toBe(false);
  });

  it('reads the period from the PC and files it as the copy is filed', async () => {
    const records = await source.records('2025-01-10', '2025-01-10');
    expect(asked).toEqual(['sales 2025-01-10 2025-01-10', 'expenses 2025-01-10 2025-01-10', 'withdrawals 2025-01-10 2025-01-10', 'purchases 2025-01-10 2025-01-10', 'accountMoves 2025-01-10 2025-01-10']);
    expect(records.sales.map((s) => s.id)).toEqual(['V-1']);
    expect(records.expenses.map((e) => e.id)).toEqual(['g1']);
    expect(records.accountMoves.map((m) => m.id)).toEqual(['a1']);
  });
});
