import { describe, expect, it } from 'vitest';
import { daysToExpiry, expiringList, expiryInfo, isExpired, stockAlerts } from './expiry';

// 2025-03-14 at 18:30 local time: the time of day must not matter.
const today = new Date(2025, 2, 14, 18, 30);
const dayIn = (n: number) => {
  const d = new Date(2025, 2, 14 + n);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
};

describe('expiry level and chip', () => {
  it.each([
    [undefined, 'none', 'Sin vencimiento', '—'],
    ['', 'none', 'Sin vencimiento', '—'],
    ['no es un día', 'none', 'Sin vencimiento', '—'],
    [dayIn(-1), 'red', 'Vencido hace 1 d', 'Vencido'],
    [dayIn(-40), 'red', 'Vencido hace 40 d', 'Vencido'],
    [dayIn(0), 'red', 'Vence hoy', '0 d'],
    [dayIn(1), 'red', 'En 1 d', '1 d'],
    [dayIn(7), 'red', 'En 7 d', '7 d'],
    [dayIn(8), 'yellow', 'En 8 d', '8 d'],
    [dayIn(30), 'yellow', 'En 30 d', '30 d'],
    [dayIn(31), 'green', 'En 31 d', '31 d'],
  ])('expiry %s is %s "%s"', (expiry, level, label, compact) => {
    expect(expiryInfo({ expiry }, today)).toEqual({ level, label, compact });
  });

  it.each([
    [dayIn(-1), true],
    [dayIn(-365), true],
    [dayIn(0), false],
    [dayIn(1), false],
    ['', false],
    ['14/03/2025', false],
  ])('expiry %j refuses the sale: %s', (expiry, expired) => {
    expect(isExpired({ expiry }, today)).toBe(expired);
  });

  it('counts whole days across a change of clock', () => {
    // Whatever the zone does in between, 200 days stay 200 days.
    expect(daysToExpiry({ expiry: dayIn(200) }, today)).toBe(200);
  });
});

describe('expiring list and stock alerts', () => {
  const p = (id: string, expiry: string, stock: number, minStock = 0) => ({ id, expiry, stock, minStock });
  const products = [
    p('later', dayIn(12), 3),
    p('noStock', dayIn(10), 0),
    p('expired', dayIn(-1), 2),
    p('soon', dayIn(2), 1),
    p('edge', dayIn(15), 1),
    p('outside', dayIn(16), 5),
    p('none', '', 1, 4),
  ];

  it('keeps products in stock expiring within 15 days, soonest first', () => {
    expect(expiringList(products, today).map((x) => x.id)).toEqual(['expired', 'soon', 'later', 'edge']);
  });

  it('counts low stock, expiring and expired apart', () => {
    // low: noStock (0 <= 0) and none (1 <= 4)
    expect(stockAlerts(products, today)).toEqual({ low: 2, expiring: 4, expired: 1 });
  });
});
