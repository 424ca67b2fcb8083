import { describe, expect, it } from 'vitest';
import { memoryStorage } from '../state/storage';
import { greetingKey, markGreeted, markTourDone, overlaysAtStart, readOverlayKeys, tourKey } from './overlays';

process.env.TZ = 'America/Argentina/Buenos_Aires';

describe('overlays', () => {
  it.each([
    [true, false, false, true, { greeting: true, tour: true }],
    [true, true, false, true, { greeting: false, tour: true }],
    [true, true, true, true, { greeting: false, tour: false }],
    [false, false, true, true, { greeting: false, tour: false }],
    [true, false, false, false, { greeting: true, tour: false }], // no tour yet: the greeting alone
  ])('known=%s greeted=%s tourDone=%s tourReady=%s', (known, greeted, done, ready, open) => {
    expect(overlaysAtStart(known, greeted, done, ready)).toEqual(open);
  });

  it('remembers the day’s greeting per tab and the tour per person', () => {
    const today = new Date('2025-04-01T02:30:00.000Z'); // still 31 March in Buenos Aires
    expect(greetingKey(today)).toBe('zelvano:welcome:2025-03-31');
    expect(tourKey('dev-abc')).toBe('zelvano-admin:tutorial-done:dev-abc');
    const tab = memoryStorage();
    const local = memoryStorage();
    expect(readOverlayKeys(tab, local, 'dev-abc', today)).toEqual({ greetedToday: false, tourDone: false });
    markGreeted(tab, today);
    markTourDone(local, 'dev-abc');
    expect(readOverlayKeys(tab, local, 'dev-abc', today)).toEqual({ greetedToday: true, tourDone: true });
    expect(readOverlayKeys(tab, local, 'owner-pc', today).tourDone).toBe(false);
    expect(readOverlayKeys(null, null, 'x', today)).toEqual({ greetedToday: false, tourDone: false });
  });
});
