import { describe, expect, it, vi } from 'vitest';
import { settle, testServer } from '../testServer';
import { accessOf } from './access';
import { Session } from './session';
import { memoryStorage } from './storage';

process.env.TZ = 'America/Argentina/Buenos_Aires';

/** A device's session over a test server that says the device is not approved. */
function deviceSession(whoami: Record<string, unknown>, extra: { reload?: () => void } = {}) {
  const server = testServer({ 'shop/settings': { shopName: 'Kiosco Sol' } });
  server.whoami = whoami;
  const local = memoryStorage();
  local.setItem('zelvano:device', 'dev-abc123');
  const session = new Session({ layer: server.layer, fetch: server.fetch, local, tab: memoryStorage(), waitMs: 5, ...extra });
  return { server, session };
}

const until = async (check: () => boolean) => {
  for (let i = 0; i < 200 && !check(); i++) await new Promise((r) => setTimeout(r, 5));
  expect(check()).toBe(true);
};

describe('a device the owner has not approved', () => {
  it('asks under its name, waits with a code, and once approved is an employee under that name', async () => {
    const { server, session } = deviceSession({ access: 'none' });
    let asked: unknown;
    server.routes['/api/devices/request'] = (init) => {
      asked = JSON.parse(String(init?.body));
      server.whoami = { access: 'pending', code: 'K7Q2', name: 'Ana', uid: 'dev-abc123' };
      return Response.json(server.whoami);
    };
    await session.start();
    await settle();
    expect(session.getSnapshot()).toMatchObject({ phase: 'access', access: { status: 'none' } });
    expect(server.streamsOpened).toBe(0); // nothing of the store before approval

    session.act.requestAccess('  Ana ');
    await settle();
    expect(asked).toEqual({ name: 'Ana', uid: 'dev-abc123' });
    expect(session.getSnapshot()).toMatchObject({ phase: 'access', access: { status: 'pending', code: 'K7Q2', name: 'Ana' } });

    server.whoami = { access: 'approved', name: 'Ana', uid: 'dev-abc123' };
    await until(() => session.getSnapshot().phase === 'off');
    expect(server.streamsOpened).toBe(1);
    expect(server.docs.get('staff/dev-abc123')).toMatchObject({ name: 'Ana', role: 'empleado' });
    expect(session.getSnapshot().me).toEqual({ id: 'dev-abc123', name: 'Ana', role: 'empleado' });
  });

  it('shows a refusal of its request, and a request the owner turned down', async () => {
    const { server, session } = deviceSession({ access: 'none' });
    server.routes['/api/devices/request'] = () =>
      Response.json({ code: 'invalid_argument', message: 'El nombre es muy largo: usá hasta 60 letras.' }, { status: 400 });
    await session.start();
    session.act.requestAccess('x'.repeat(61));
    await settle();
    expect(session.getSnapshot().access).toMatchObject({ status: 'none', error: 'El nombre es muy largo: usá hasta 60 letras.' });

    server.routes['/api/devices/request'] = () => Response.json({ access: 'pending', code: 'AB23', name: 'Ana' });
    session.act.requestAccess('Ana');
    await settle();
    expect(session.getSnapshot().access).toMatchObject({ status: 'pending', error: '' });
    server.whoami = { access: 'none' }; // rejected, or it expired
    await until(() => session.getSnapshot().access.refused);
    expect(session.getSnapshot()).toMatchObject({ phase: 'access', access: { status: 'none', name: 'Ana' } });
    expect(server.streamsOpened).toBe(0);
  });

  it('a waiting device that reloads sees its code again', async () => {
    const { session } = deviceSession({ access: 'pending', code: 'K7Q2', name: 'Ana', uid: 'dev-abc123' });
    await session.start();
    expect(session.getSnapshot()).toMatchObject({ phase: 'access', access: { code: 'K7Q2' } });
  });
});

describe('a device whose access is removed', () => {
  it('starts over when the server refuses its stream or a write, not while it is still approved', async () => {
    const reload = vi.fn();
    const { server, session } = deviceSession({ access: 'approved', name: 'Ana', uid: 'dev-abc123' }, { reload });
    server.docs.set('staff/dev-abc123', { name: 'Ana', role: 'empleado' });
    await session.start();
    await settle();
    expect(session.getSnapshot().phase).toBe('off');
    server.stream().fail(2); // refused, but still approved (a passing fault)
    await settle();
    expect(reload).not.toHaveBeenCalled();

    server.whoami = { access: 'none' };
    server.stream().fail(2);
    await until(() => reload.mock.calls.length === 1);

    server.refuse = () => ({ code: 'not_approved', message: 'Este dispositivo todavía no está aprobado.' });
    session.act.startShift();
    await session.idle();
    await until(() => reload.mock.calls.length === 2);
    expect(session.getSnapshot().sync.error).toBe('No se pudo guardar: Este dispositivo todavía no está aprobado.');
  });

  it('keeps the user id of its approval even when its storage was cleared', async () => {
    const server = testServer({});
    server.whoami = { access: 'approved', name: 'Ana', uid: 'dev-kept1' };
    const local = memoryStorage();
    const session = new Session({ layer: server.layer, fetch: server.fetch, local, tab: memoryStorage() });
    await session.start();
    expect(session.getSnapshot().ident?.uid).toBe('dev-kept1');
    expect(local.getItem('zelvano:device')).toBe('dev-kept1');
  });
});

describe('the standing in a server answer', () => {
  it('reads every form and anything else as unknown', () => {
    expect(accessOf({ access: 'pending', code: 'K7Q2', name: 'Ana', uid: 'dev-1' })).toMatchObject({
      status: 'pending',
      code: 'K7Q2',
      name: 'Ana',
      uid: 'dev-1',
    });
    for (const body of [null, {}, { access: 'admin' }, 'x']) expect(accessOf(body).status).toBe('unknown');
  });
});
