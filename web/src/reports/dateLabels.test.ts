import { afterEach, describe, expect, it } from 'vitest';
import { fixedZone, setShopZone } from '../session/records/zone';
import { capitalized, currentMonth, longDayLabel, monthLabel, neighbourMonth } from './dateLabels';

describe('date labels', () => {
  afterEach(() => setShopZone(null));

  it.each([
    ['2025-03-01', 'sábado 1 de marzo de 2025'],
    ['2025-03-05', 'miércoles 5 de marzo de 2025'],
    ['2024-02-29', 'jueves 29 de febrero de 2024'],
    ['2025-12-31', 'miércoles 31 de diciembre de 2025'],
    ['ayer', 'ayer'],
  ])('%s reads %s', (day, label) => {
    expect(longDayLabel(day)).toBe(label);
  });

  it('months, their neighbours and the current one', () => {
    expect([monthLabel('2025-03'), capitalized(monthLabel('2025-09')), monthLabel('2025-13')]).toEqual(['marzo 2025', 'Septiembre 2025', '2025-13']);
    expect([neighbourMonth('2025-01', -1), neighbourMonth('2024-12', 1)]).toEqual(['2024-12', '2025-01']);
    setShopZone(fixedZone(-180));
    // 01:00 UTC on 1 April is still March in the shop.
    expect(currentMonth(new Date('2025-04-01T01:00:00.000Z'))).toBe('2025-03');
  });
});
