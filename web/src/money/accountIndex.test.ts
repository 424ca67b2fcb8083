import { describe, expect, it } from 'vitest';
import type { JsonValue } from '../data/json';
import { LocalCopy } from '../data/localCopy';
import type { AccountMove } from '../session/records/types';
import { debtsByCustomer } from '../session/state/derive';
import { AccountIndex } from './accountIndex';

const move = (customerId: string, type: string, amount: JsonValue, at = '2025-03-01T12:00:00.000Z') => ({ customerId, type, amount, at });

/** What the whole list gives, the sum every incremental answer must equal. */
function derived(copy: LocalCopy): Map<string, number> {
  return debtsByCustomer([...copy.children('accountMoves').values()] as unknown as AccountMove[]);
}

type Step = ['set', string, JsonValue] | ['delete', string];

describe('debts kept by customer as moves change', () => {
  it.each<[string, Step[]]>([
    ['a sale, then a payment', [['set', 'accountMoves/a', move('c1', 'venta', 1000)], ['set', 'accountMoves/b', move('c1', 'pago', 400)]]],
    ['cents add up exactly', [['set', 'accountMoves/a', move('c1', 'venta', 0.1)], ['set', 'accountMoves/b', move('c1', 'venta', 0.2)]]],
    ['a move deleted', [['set', 'accountMoves/a', move('c1', 'venta', 700)], ['delete', 'accountMoves/a']]],
    ['a move changes customer', [['set', 'accountMoves/a', move('c1', 'venta', 700)], ['set', 'accountMoves/a', move('c2', 'venta', 700)]]],
    ['a move changes amount and type', [['set', 'accountMoves/a', move('c1', 'venta', 700)], ['set', 'accountMoves/a', move('c1', 'pago', '250')]]],
    ['unknown types and odd amounts', [['set', 'accountMoves/a', move('c1', 'otro', 99)], ['set', 'accountMoves/b', move('c1', 'venta', 'x')]]],
    ['overpaid', [['set', 'accountMoves/a', move('c3', 'pago', 500)]]],
  ])('%s', (_case, steps) => {
    const copy = new LocalCopy();
    copy.replace({ 'accountMoves/old': move('c1', 'venta', 300), 'accountMoves/other': move('c2', 'venta', 50) });
    const index = new AccountIndex(copy);
    expect(index.debts()).toEqual(derived(copy));
    for (const step of steps) {
      if (step[0] === 'set') copy.set(step[1], step[2]);
      else copy.delete(step[1]);
      expect(index.debts()).toEqual(derived(copy));
    }
  });

  it('matches the whole list over many random moves, and keeps the same map while nothing changes', () => {
    let seed = 7;
    const rnd = () => ((seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31);
    const copy = new LocalCopy();
    const index = new AccountIndex(copy);
    for (let i = 0; i < 400; i++) {
      const path = `accountMoves/m${Math.floor(rnd() * 60)}`;
      if (rnd() < 0.2) copy.delete(path);
      else copy.set(path, move(`c${Math.floor(rnd() * 5)}`, rnd() < 0.6 ? 'venta' : 'pago', Math.round(rnd() * 100000) / 100));
      if (i % 7 === 0) expect(index.debts()).toEqual(derived(copy));
    }
    const debts = index.debts();
    expect(debts).toEqual(derived(copy));
    expect(index.debts()).toBe(debts);
  });

  it('starts over when the copy is replaced', () => {
    const copy = new LocalCopy();
    copy.replace({ 'accountMoves/a': move('c1', 'venta', 300) });
    const index = new AccountIndex(copy);
    expect(index.debts().get('c1')).toBe(300);
    copy.replace({ 'accountMoves/b': move('c2', 'venta', 80) });
    expect(index.debts()).toEqual(new Map([['c2', 80]]));
  });
});
