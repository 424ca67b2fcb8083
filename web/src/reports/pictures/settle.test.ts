import { describe, expect, it } from 'vitest';
import { PictureMaker, type PictureRequest } from './pictureMaker';
import type { MadePicture } from './previewJpeg';
import { Settle, type Timers } from './settle';

/** Timers on a clock the test moves. */
function fakeTimers() {
  let now = 0;
  let queue: { at: number; run: () => void; id: number }[] = [];
  let next = 1;
  const timers: Timers = {
    now: () => now,
    set: (run, ms) => {
      const id = next++;
      queue.push({ at: now + ms, run, id });
      return id;
    },
    clear: (id) => {
      queue = queue.filter((t) => t.id !== id);
    },
  };
  const advance = (ms: number) => {
    const end = now + ms;
    for (;;) {
      const due = queue.filter((t) => t.at <= end).sort((a, b) => a.at - b.at)[0];
      if (!due) break;
      queue = queue.filter((t) => t !== due);
      now = due.at;
      due.run();
    }
    now = end;
  };
  return { timers, advance, now: () => now };
}

describe('when a picture is drawn again', () => {
  it.each([
    ['one change', [0], [250]],
    ['a burst of changes 100 ms apart', [0, 100, 200, 300], [550]],
    ['changes that never stop, every 100 ms', Array.from({ length: 25 }, (_, i) => i * 100), [1000, 2000, 2650]],
    ['two bursts apart', [0, 50, 2000], [300, 2250]],
  ])('%s', (_name, changes, runs) => {
    const clock = fakeTimers();
    const ran: number[] = [];
    const settle = new Settle(() => ran.push(clock.now()), clock.timers);
    let at = 0;
    for (const t of changes) {
      clock.advance(t - at);
      at = t;
      settle.changed();
    }
    clock.advance(5000);
    expect(ran).toEqual(runs);
    // Never more often than every quarter of a second.
    for (let i = 1; i < ran.length; i++) expect((ran[i] as number) - (ran[i - 1] as number)).toBeGreaterThanOrEqual(250);
  });
});

describe('the picture maker', () => {
  const urls = () => {
    const live = new Set<string>();
    let n = 0;
    return {
      live,
      api: {
        createObjectURL: () => {
          const u = `blob:${++n}`;
          live.add(u);
          return u;
        },
        revokeObjectURL: (u: string) => void live.delete(u),
      },
    };
  };
  const settleNow = (run: () => void) => new Settle(run, { now: () => 0, set: (r) => (queueMicrotask(r), 1), clear: () => undefined });
  const flush = () => new Promise((r) => setTimeout(r, 0));
  const request = (key: string, make: () => Promise<Blob>): PictureRequest => ({ key, fileName: `${key}.jpg`, make: async () => ({ blob: await make(), preview: null }) });

  it('shows the newest picture, keeps one address alive and releases it when the page goes', async () => {
    const u = urls();
    const maker = new PictureMaker(settleNow, u.api);
    maker.ask(request('a', async () => new Blob(['a'])), true);
    await flush();
    maker.ask(request('b', async () => new Blob(['b'])));
    await flush();
    expect(maker.getSnapshot().picture?.key).toBe('b');
    expect(u.live.size).toBe(1);
    maker.stop();
    expect(u.live.size).toBe(0);
    expect(maker.getSnapshot().picture).toBeNull();
  });

  it("shows the preview's own JPEG and shares the picture", async () => {
    const u = urls();
    const seen: Blob[] = [];
    const maker = new PictureMaker(settleNow, { ...u.api, createObjectURL: (b: Blob | MediaSource) => (seen.push(b as Blob), u.api.createObjectURL()) });
    const made: MadePicture = { blob: new Blob(['picture']), preview: new Blob(['preview']) };
    maker.ask({ key: 'a', fileName: 'a.jpg', make: async () => made }, true);
    await flush();
    expect(seen).toEqual([made.preview]);
    expect(maker.getSnapshot().picture?.blob).toBe(made.blob);
  });

  it('a change during a drawing draws once more after it; a failure leaves no picture', async () => {
    const u = urls();
    const maker = new PictureMaker(settleNow, u.api);
    let release: () => void = () => undefined;
    let drawn = 0;
    maker.ask(
      request('a', () => {
        drawn++;
        return new Promise<Blob>((resolve) => (release = () => resolve(new Blob(['a']))));
      }),
      true,
    );
    maker.ask(request('a', async () => (drawn++, new Blob(['a2']))));
    await flush();
    release();
    await flush();
    await flush();
    expect(drawn).toBe(2);
    maker.ask(request('c', () => Promise.reject(new Error('sin canvas'))));
    await flush();
    await flush();
    expect(maker.getSnapshot()).toEqual({ picture: null, failed: 'c' });
    expect(u.live.size).toBe(0);
  });
});
