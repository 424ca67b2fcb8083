import { describe, expect, it } from 'vitest';
import { normSale } from '../records/normalize';
import type { AccountMove, Customer, Movement, Staff, WithId } from '../records/types';
import { debtsByCustomer, deriveCustomers, deriveMovements, deriveUsers, movementsOf, totalDebt } from './derive';

const move = (customerId: string, type: 'venta' | 'pago', amount: unknown) =>
  ({ customerId, type, amount }) as unknown as AccountMove;

describe('customer debts', () => {
  it.each([
    ['sales minus payments', [move('c1', 'venta', 1000), move('c1', 'pago', 400)], { c1: 600 }],
    ['rounded to cents', [move('c1', 'venta', 0.1), move('c1', 'venta', 0.2)], { c1: 0.3 }],
    ['overpaid is negative', [move('c1', 'pago', 500)], { c1: -500 }],
    ['amounts as text', [move('c1', 'venta', '1500')], { c1: 1500 }],
    ['unknown move types ignored', [move('c1', 'otro' as 'venta', 99)], {}],
    ['two customers', [move('a', 'venta', 1), move('b', 'venta', 2)], { a: 1, b: 2 }],
  ])('%s', (_case, moves, debts) => {
    expect(Object.fromEntries(debtsByCustomer(moves))).toEqual(debts);
  });

  it('gives each customer active, limit and debt, sorted by name, and sums the debts above 0', () => {
    const customers = [
      { id: 'c1', name: 'Zulema', phone: '', limit: '5000', note: '' },
      { id: 'c2', name: 'ángel', phone: '', note: '', active: false },
      { id: 'c3', name: 'Beto', phone: '', limit: 0, note: '' },
    ] as unknown as WithId<Customer>[];
    const list = deriveCustomers(customers, [move('c1', 'venta', 2500), move('c2', 'pago', 300), move('c3', 'venta', 100)]);
    expect(list.map((c) => [c.name, c.active, c.limit, c.debt])).toEqual([
      ['ángel', false, 0, -300],
      ['Beto', true, 0, 100],
      ['Zulema', true, 5000, 2500],
    ]);
    expect(totalDebt(list)).toBe(2600);
  });

  it('takes debts already summed, and keeps the object of a customer whose record and debt did not change', () => {
    const customers = [
      { id: 'c1', name: 'Zulema', limit: 0 },
      { id: 'c2', name: 'Ana', limit: 0 },
    ] as unknown as WithId<Customer>[];
    const kept = new WeakMap<object, ReturnType<typeof deriveCustomers>[number]>();
    const first = deriveCustomers(customers, new Map([['c1', 100]]), kept);
    const second = deriveCustomers(customers, new Map([['c1', 100], ['c2', 5]]), kept);
    expect(second.map((c) => [c.name, c.debt])).toEqual([['Ana', 5], ['Zulema', 100]]);
    expect(second[1]).toBe(first[1]);
    expect(second[0]).not.toBe(first[0]);
  });
});

describe('movements with the rows of the sales', () => {
  const stored = (id: string, at: string) => ({ id, at, type: 'entrada', productName: id, qty: 1 }) as unknown as WithId<Movement>;
  const sale = (id: string, at: string, names: string[]) =>
    normSale(id, {
      at,
      userName: 'Ana',
      items: names.map((name, i) => ({ name, qty: i + 1, price: 10, cost: 5, kind: 'product', refId: null, components: [] })),
    });

  it('adds one row per sold line and keeps everything newest first', () => {
    const rows = deriveMovements(
      [stored('m2', '2025-03-14T12:00:00.000Z'), stored('m1', '2025-03-14T10:00:00.000Z')],
      [sale('V-2', '2025-03-14T13:00:00.000Z', ['Pan', 'Leche']), sale('V-1', '2025-03-14T11:00:00.000Z', ['Yerba'])],
    );
    expect(rows.map((r) => r.id)).toEqual(['V-2-0', 'V-2-1', 'm2', 'V-1-0', 'm1']);
    expect(rows[1]).toEqual({
      id: 'V-2-1',
      at: '2025-03-14T13:00:00.000Z',
      type: 'venta',
      productName: 'Leche',
      qty: 2,
      supplier: '',
      reason: 'V-2',
      userName: 'Ana',
    });
  });

  it('sorts inputs that are not in order', () => {
    const rows = deriveMovements(
      [stored('old', '2025-01-01T00:00:00.000Z'), stored('new', '2025-06-01T00:00:00.000Z')],
      [sale('V-mid', '2025-03-01T00:00:00.000Z', ['x'])],
    );
    expect(rows.map((r) => r.id)).toEqual(['new', 'V-mid-0', 'old']);
  });

  it('reuses the rows of a sale that did not change', () => {
    const s = sale('V-1', '2025-03-14T11:00:00.000Z', ['Yerba']);
    expect(deriveMovements([], [s])[0]).toBe(deriveMovements([], [s])[0]);
  });

  it('makes the list again only when the stored movements or the sales are new arrays', () => {
    const storedMovements = [stored('m1', '2025-03-14T10:00:00.000Z')];
    const sales = [sale('V-1', '2025-03-14T11:00:00.000Z', ['Yerba'])];
    const first = movementsOf({ storedMovements, sales });
    expect(first.map((r) => r.id)).toEqual(['V-1-0', 'm1']);
    expect(movementsOf({ storedMovements, sales })).toBe(first);
    const more = [sale('V-2', '2025-03-14T12:00:00.000Z', ['Pan']), ...sales];
    expect(movementsOf({ storedMovements, sales: more }).map((r) => r.id)).toEqual(['V-2-0', 'V-1-0', 'm1']);
    expect(movementsOf({ storedMovements: [], sales: more }).map((r) => r.id)).toEqual(['V-2-0', 'V-1-0']);
  });
});

describe('users', () => {
  it('marks each person active and takes the role from the administrators list', () => {
    const staff = [
      { id: 'owner-pc', name: 'Marta', role: 'admin', lastSeen: '' },
      { id: 'dev-a', name: 'Lucas', role: 'empleado', lastSeen: '' },
      { id: 'dev-b', name: 'Sofía', role: 'admin', lastSeen: '' },
    ] as WithId<Staff>[];
    expect(deriveUsers(staff, ['dev-a']).map((u) => [u.id, u.role, u.active])).toEqual([
      ['owner-pc', 'admin', true],
      ['dev-a', 'admin', true],
      ['dev-b', 'admin', true],
    ]);
  });
});
