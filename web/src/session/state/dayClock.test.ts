import { describe, expect, it } from 'vitest';
import { DayClock } from './dayClock';

process.env.TZ = 'America/Argentina/Buenos_Aires';

/** A clock with hand-moved time, timers and page events. */
function harness(start: string) {
  let now = new Date(start);
  const timers: { run: () => void; at: number }[] = [];
  const events = new EventTarget();
  const told: string[] = [];
  const clock = new DayClock({
    now: () => now,
    onChange: (day) => told.push(day),
    setTimer: (run, ms) => timers.push({ run, at: now.getTime() + ms }) - 1,
    clearTimer: (i) => {
      const t = timers[i as number];
      if (t) t.at = Infinity;
    },
    events,
  });
  const advance = (to: string) => {
    now = new Date(to);
    for (const t of [...timers]) {
      if (t.at <= now.getTime()) {
        t.at = Infinity;
        t.run();
      }
    }
  };
  return { clock, told, events, advance, setNow: (to: string) => (now = new Date(to)) };
}

describe('the session’s day', () => {
  it('moves on at the shop’s midnight, once', () => {
    const h = harness('2025-03-14T23:00:00.000Z'); // 20:00 in the shop
    h.clock.start();
    expect(h.clock.today).toBe('2025-03-14');
    h.advance('2025-03-15T02:59:59.000Z');
    expect(h.told).toEqual([]);
    h.advance('2025-03-15T03:00:01.000Z'); // 00:00:01, past the timer's one second of margin
    expect(h.told).toEqual(['2025-03-15']);
    expect(h.clock.today).toBe('2025-03-15');
    h.advance('2025-03-16T03:00:01.000Z');
    expect(h.told).toEqual(['2025-03-15', '2025-03-16']);
  });

  it('reads the day again when the page is shown (timers of a sleeping phone come late)', () => {
    const h = harness('2025-03-14T23:00:00.000Z');
    h.clock.start();
    h.setNow('2025-03-15T12:00:00.000Z');
    h.events.dispatchEvent(new Event('visibilitychange'));
    expect(h.told).toEqual(['2025-03-15']);
    h.events.dispatchEvent(new Event('pageshow'));
    expect(h.told).toEqual(['2025-03-15']);
    h.clock.stop();
    h.setNow('2025-03-16T12:00:00.000Z');
    h.events.dispatchEvent(new Event('visibilitychange'));
    expect(h.told).toEqual(['2025-03-15']);
  });
});
