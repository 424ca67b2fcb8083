import { describe, expect, it } from 'vitest';
import { countText, dayText, dayTimeText, money, qtyText, shortText, timeText } from './format';

const NBSP = '\u00a0';

describe('money', () => {
  it.each([
    [0, '$ 0'],
    [1500, '$ 1.500'],
    [999, '$ 999'],
    [1000, '$ 1.000'],
    [1234567, '$ 1.234.567'],
    [1_000_000_000, '$ 1.000.000.000'],
    [999.5, '$ 1.000'],
    [1500.49, '$ 1.500'],
    [0.5, '$ 1'],
    [-1500, '-$ 1.500'],
    [-1500.5, '-$ 1.501'],
    [-0.4, '$ 0'],
    [-0, '$ 0'],
    [Number.NaN, '$ 0'],
    [Number.POSITIVE_INFINITY, '$ 0'],
  ])('money(%s) is %s', (n, shown) => {
    expect(money(n)).toBe(shown.replace(' ', NBSP));
  });

  it('joins the sign and the figure with a no-break space', () => {
    expect(money(1500)).toBe(`$${NBSP}1.500`);
    expect(money(1500).replace(/\s/g, ' ')).toBe('$ 1.500');
  });
});

describe('money and qtyText write what the es-AR number formats of Intl write', () => {
  const pesos = new Intl.NumberFormat('es-AR', {
    style: 'currency',
    currency: 'ARS',
    minimumFractionDigits: 0,
    maximumFractionDigits: 0,
    signDisplay: 'negative',
  });
  const quantities = new Intl.NumberFormat('es-AR', { maximumFractionDigits: 3 });

  // Halves and near-halves at both roundings, carries through nines, the sign of
  // what rounds to zero, grouping at every width, exponent forms, the extremes.
  const edges = [
    0, -0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.49999999999999994, 0.4999, 999.5, 9999.5, -999.5, 99999.9999,
    1.0005, 1.0015, 2.0005, 0.0005, -0.0005, 0.0004999, 1.9995, 9.9995, -9.9995, 0.1 + 0.2, 4.1000000000000005,
    1, 12, 123, 1234, 12345, 123456, 1234567, 12345678, 123456789.1235, -1234567.891, 1000, 100000, 1000000,
    4503599627370495.5, 2 ** 53, 2 ** 60, 1e16, 1e20, 1e21, 1.5e21, 1e23, -1e23, 1.7976931348623157e308,
    1e-7, 1.2345e-7, 5e-324, -5e-324, 0.0001, -0.0001,
  ];
  // A fixed pseudo-random sweep: whole pesos, cents, thousandths, across every magnitude.
  let seed = 12345;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31;
  const sweep = Array.from({ length: 3000 }, (_, i) => {
    const size = 10 ** Math.floor(next() * 13);
    const value = next() * size;
    const shapes = [Math.round(value), Math.round(value * 100) / 100, Math.round(value * 1000) / 1000, value];
    const shaped = shapes[i % shapes.length] ?? value;
    return next() < 0.3 ? -shaped : shaped;
  });

  it.each(edges.map((n) => [n]))('%s', (n) => {
    expect([money(n), qtyText(n)]).toEqual([pesos.format(n), quantities.format(n)]);
  });

  it('agrees on a sweep of 3,000 amounts and quantities', () => {
    const differing = sweep.filter((n) => money(n) !== pesos.format(n) || qtyText(n) !== quantities.format(n));
    expect(differing).toEqual([]);
  });
});

describe('dayText', () => {
  it.each([
    ['2025-03-14', false, '14/03'],
    ['2025-03-14', true, '14/03/2025'],
    ['2024-12-31', false, '31/12'],
    ['2024-12-31', true, '31/12/2024'],
    ['2025-01-01', true, '01/01/2025'],
    ['1999-02-28', true, '28/02/1999'],
    ['', false, ''],
    ['—', true, '—'],
    ['2025-03', true, '2025-03'],
    ['2025-03-14T23:30:00.000Z', true, '2025-03-14T23:30:00.000Z'],
  ])('dayText(%j, %s) is %j', (day, withYear, shown) => {
    expect(dayText(day, withYear)).toBe(shown);
  });

  it('defaults to day and month only', () => {
    expect(dayText('2025-03-14')).toBe('14/03');
  });

  it('never shifts the day, whatever the time zone', () => {
    // Late on the 31st in Buenos Aires is already the 1st in UTC; the text must not move.
    expect(dayText('2024-12-31', true)).toBe('31/12/2024');
  });
});

describe('times of stored instants', () => {
  // Instants made from local times, so the cases hold in any time zone.
  const at = (...parts: [number, number, number, number, number]) => new Date(...parts).toISOString();
  it.each([
    [at(2025, 2, 14, 9, 5), '09:05', '14/03 09:05'],
    [at(2024, 11, 31, 23, 59), '23:59', '31/12 23:59'],
    [at(500, 0, 2, 0, 0), '00:00', '02/01 00:00'],
    [null, '—', '—'],
    [undefined, '—', '—'],
    ['', '—', '—'],
    ['ayer', '—', '—'],
  ])('%j shows %j and %j', (instant, time, dayTime) => {
    expect([timeText(instant), dayTimeText(instant)]).toEqual([time, dayTime]);
  });
});

describe('qtyText, countText and shortText', () => {
  it.each([
    [2, '2'],
    [2.5, '2,5'],
    [0.125, '0,125'],
    [0.1 + 0.2, '0,3'],
    [4.1000000000000005, '4,1'],
    [1500, '1.500'],
    [15000, '15.000'],
    [-2, '-2'],
    [Number.NaN, '0'],
  ])('qtyText(%s) is %s', (n, shown) => {
    expect(qtyText(n)).toBe(shown);
  });

  it.each([
    [1, '1 producto'],
    [0, '0 productos'],
    [3, '3 productos'],
    [0.5, '0,5 productos'],
  ])('countText(%s) is %s', (n, shown) => {
    expect(countText(n, 'producto', 'productos')).toBe(shown);
  });

  it.each([
    ['corto', 10, 'corto'],
    ['exactamente', 11, 'exactamente'],
    ['demasiado largo', 10, 'demasiado…'],
    ['x'.repeat(1_000_000), 40, `${'x'.repeat(39)}…`],
    ['🍞🍞🍞🍞', 3, '🍞🍞…'],
  ])('shortText of %#', (text, max, shown) => {
    expect(shortText(text, max)).toBe(shown);
  });
});
