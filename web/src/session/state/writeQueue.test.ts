import { describe, expect, it } from 'vitest';
import { failureText, WriteQueue, type SyncStatus } from './writeQueue';

const settle = () => new Promise<void>((r) => setTimeout(r, 0));

function deferred() {
  let resolve!: () => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe('WriteQueue', () => {
  it('runs steps one after another in call order, counting what is pending', async () => {
    const seen: SyncStatus[] = [];
    const q = new WriteQueue((s) => seen.push(s));
    const log: string[] = [];
    const first = deferred();
    q.enqueue(async () => {
      log.push('a1');
      await first.promise;
      log.push('a2');
    });
    q.enqueue(() => {
      log.push('b');
    });
    expect(q.sync).toEqual({ pending: 2, error: '' });
    await settle();
    expect(log).toEqual(['a1']);
    first.resolve();
    await q.idle();
    expect(log).toEqual(['a1', 'a2', 'b']);
    expect(q.sync).toEqual({ pending: 0, error: '' });
    expect(seen.map((s) => s.pending)).toEqual([1, 2, 1, 0]);
  });

  it('a failed write ends its step, keeps the earlier writes and lets the next step run', async () => {
    const q = new WriteQueue();
    const log: string[] = [];
    q.enqueue(async () => {
      log.push('first write');
      await Promise.reject({ code: 'invalid_argument', message: 'El documento no existe' });
      log.push('never');
    });
    q.enqueue(() => {
      log.push('next step');
    });
    await q.idle();
    expect(log).toEqual(['first write', 'next step']);
    expect(q.sync).toEqual({ pending: 0, error: 'No se pudo guardar: El documento no existe' });
  });

  it('two failures in a row leave the second message and nothing pending; dismissing clears it', async () => {
    const q = new WriteQueue();
    q.enqueue(() => Promise.reject({ code: 'disk', message: 'Disco lleno' }));
    q.enqueue(() => Promise.reject({ code: 'unavailable', message: 'Sin conexión' }));
    await q.idle();
    expect(q.sync).toEqual({ pending: 0, error: 'No se pudo guardar: Sin conexión' });
    q.enqueue(() => {});
    await q.idle();
    expect(q.sync.error).toBe('No se pudo guardar: Sin conexión');
    q.dismissError();
    expect(q.sync).toEqual({ pending: 0, error: '' });
  });

  it.each([
    [{ code: 'x', message: 'Mensaje' }, 'Mensaje'],
    [{ code: 'disk', message: '' }, 'disk'],
    [new Error('roto'), 'roto'],
    ['texto', 'texto'],
    [42, '42'],
  ])('failure %j reads as %s', (failure, text) => {
    expect(failureText(failure)).toBe(text);
  });
});
