import { describe, expect, it } from 'vitest';
import { confirmed, dayProblem, periodLabel, purgeArgs, purgeMonths, purgeRangeOf } from './purgePeriod';

describe('the removal of test data', () => {
  it('offers the current month and the 13 before it', () => {
    const months = purgeMonths('2025-03-14');
    expect(months).toHaveLength(14);
    expect([months[0], months[2], months[13]]).toEqual(['2025-03', '2025-01', '2024-02']);
  });

  it.each([
    [{ mode: 'mes', month: '2025-02', day: '' }, { from: '2025-02-01', to: '2025-02-31' }, 'febrero 2025'],
    [{ mode: 'mes', month: '2024-04', day: '' }, { from: '2024-04-01', to: '2024-04-31' }, 'abril 2024'],
    [{ mode: 'dia', month: '', day: '2025-03-14' }, { from: '2025-03-14', to: '2025-03-14' }, '14/03/2025'],
    [{ mode: 'todo', month: '', day: '' }, {}, 'todo el historial'],
  ] as const)('%o covers %o, called “%s”', (choice, range, label) => {
    expect(purgeRangeOf(choice)).toEqual(range);
    expect(periodLabel(choice)).toBe(label);
  });

  it.each([
    ['borrar', 'mes', true],
    [' Borrar ', 'dia', true],
    ['borrar', 'todo', false],
    ['borrar todo', 'todo', true],
    ['BORRAR TODO', 'mes', false],
  ] as const)('typing “%s” in mode %s confirms: %s', (typed, mode, ok) => {
    expect(confirmed(typed, mode)).toBe(ok);
  });

  it('refuses a day after today or none, and deletes products only when the whole history goes', () => {
    expect(dayProblem('2025-03-15', '2025-03-14')).toBe('El día no puede ser posterior a hoy.');
    expect(dayProblem('', '2025-03-14')).toBe('Elegí un día.');
    expect(dayProblem('2025-03-14', '2025-03-14')).toBe('');
    expect(purgeArgs({ mode: 'mes', month: '2025-03', day: '' }, false, true)).toEqual({
      from: '2025-03-01',
      to: '2025-03-31',
      restoreStock: false,
      alsoProducts: false,
      label: 'marzo 2025',
    });
    expect(purgeArgs({ mode: 'todo', month: '', day: '' }, true, true).alsoProducts).toBe(true);
  });
});
