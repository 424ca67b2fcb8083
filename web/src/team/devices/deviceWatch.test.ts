import { describe, expect, it } from 'vitest';
import { answerDevice, readLists } from './deviceApi';
import { DeviceWatch } from './deviceWatch';

const tick = () => new Promise((r) => setTimeout(r, 15));

describe('the owner’s device lists', () => {
  it('polls while shown, sends the ETag back and ignores a 304, stops when nobody shows them', async () => {
    const sent: (string | undefined)[] = [];
    const fetchFn = (async (_url: string, init?: RequestInit) => {
      const etag = (init?.headers as Record<string, string>)['If-None-Match'];
      sent.push(etag);
      if (etag === '"v1"') return new Response(null, { status: 304 });
      return Response.json({ pending: [{ id: 'a', name: 'Ana', code: 'K7Q2', at: 'x' }], approved: [] }, { headers: { ETag: '"v1"' } });
    }) as unknown as typeof fetch;
    const watch = new DeviceWatch(fetchFn, 5);
    let changes = 0;
    const stop = watch.subscribe(() => changes++);
    await tick();
    expect(watch.getSnapshot()?.pending).toEqual([{ id: 'a', name: 'Ana', code: 'K7Q2', at: 'x', uid: '' }]);
    await tick();
    expect(changes).toBe(1);
    expect(sent.slice(0, 2)).toEqual([undefined, '"v1"']);
    stop();
    const asked = sent.length;
    await tick();
    expect(sent.length).toBeLessThanOrEqual(asked + 1);
  });

  it('reads lists leniently and shows the server’s refusal of an answer', async () => {
    expect(readLists({ pending: [null, { id: 1 }], approved: 'x' })).toEqual({
      pending: [{ id: '', name: '', code: '', at: '', uid: '' }],
      approved: [],
    });
    const refuse = (async () =>
      Response.json({ code: 'not_found', message: 'Ese pedido ya no está esperando.' }, { status: 404 })) as unknown as typeof fetch;
    expect(await answerDevice(refuse, 'approve', 'a')).toBe('Ese pedido ya no está esperando.');
    const offline = (async () => {
      throw new TypeError('sin red');
    }) as unknown as typeof fetch;
    expect(await answerDevice(offline, 'approve', 'a')).toMatch(/^Sin conexión con la PC del local/);
    const ok = (async () => Response.json({ ok: true })) as unknown as typeof fetch;
    expect(await answerDevice(ok, 'revoke', 'a')).toBe('');
  });
});
