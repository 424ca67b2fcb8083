import { describe, expect, it } from 'vitest';
import type { JsonValue } from '../../data/json';
import { LocalCopy } from '../../data/localCopy';
import { settle, testServer, testSession } from '../testServer';
import { movementsOf } from './derive';
import { Session } from './session';
import { memoryStorage } from './storage';

process.env.TZ = 'America/Argentina/Buenos_Aires';
const NOW = '2025-03-14T15:00:00.000Z';

describe('session start and phases', () => {
  it('stays loading until every source delivered, then asks a new device for its name', async () => {
    const server = testServer({});
    const session = new Session({ layer: server.layer, fetch: server.fetch, local: memoryStorage(), tab: memoryStorage() });
    const phases: string[] = [];
    session.subscribe(() => phases.push(session.getSnapshot().phase));
    expect(session.getSnapshot().phase).toBe('loading');
    await session.start();
    await settle();
    const s = session.getSnapshot();
    expect(s.phase).toBe('name');
    expect(phases.filter((p) => p !== 'loading')).toEqual(['name']);
    expect(s.ident).toMatchObject({ isOwner: false, profileName: '' });
    expect(s.ident?.uid).toMatch(/^dev-[0-9a-z]{8}[0-9a-z]+$/);
    expect([s.isOwner, s.isAdmin, s.me]).toEqual([false, false, null]);
  });

  it('a phone saves a name, starts a shift, reloads into it, ends it; a new tab resumes the open shift', async () => {
    const local = memoryStorage();
    const tab = memoryStorage();
    const now = () => new Date(NOW);
    const { server, session } = await testSession({}, { local, tab, now });
    const uid = session.getSnapshot().ident?.uid as string;

    session.getSnapshot().act.saveName('  Ana  ');
    await session.idle();
    await settle();
    expect(server.docs.get(`staff/${uid}`)).toEqual({ name: 'Ana', role: 'empleado', lastSeen: NOW });
    expect(session.getSnapshot()).toMatchObject({ phase: 'off', me: { id: uid, name: 'Ana', role: 'empleado' } });

    session.getSnapshot().act.startShift();
    const shiftId = session.getSnapshot().session.shiftId as string;
    expect(shiftId).toMatch(/^[0-9a-z]{11}$/);
    expect(session.getSnapshot().phase).toBe('on'); // before anything is written
    await session.idle();
    await settle();
    expect(server.ops.map((o) => `${o.op} ${o.path}`)).toEqual([
      `set staff/${uid}`,
      `set shifts/${shiftId}`,
      `update staff/${uid}`,
      expect.stringMatching(/^set audit\//),
    ]);
    expect(server.docs.get(`shifts/${shiftId}`)).toEqual({ userId: uid, userName: 'Ana', start: NOW, end: null });
    const audit = [...server.docs].filter(([p]) => p.startsWith('audit/')).map(([, d]) => d);
    expect(audit).toEqual([
      { at: NOW, userId: uid, userName: 'Ana', shiftId, action: 'inicio_turno', detail: 'Inicio de turno' },
    ]);

    // A reload: the same tab storage and device, a fresh page.
    const reloaded = await testSession(Object.fromEntries(server.docs), { local, tab, now });
    expect(reloaded.session.getSnapshot()).toMatchObject({ phase: 'on', session: { shiftId } });

    // Closing the tab and opening another: the open shift is resumed, not opened again.
    const other = await testSession(Object.fromEntries(server.docs), { local, tab: memoryStorage(), now });
    expect(other.session.getSnapshot().phase).toBe('off');
    other.session.getSnapshot().act.startShift();
    expect(other.session.getSnapshot().session.shiftId).toBe(shiftId);
    await other.session.idle();
    expect(other.server.ops.map((o) => `${o.op} ${o.path.replace(/audit\/.*/, 'audit/*')}`)).toEqual([
      `update staff/${uid}`,
      'set audit/*',
    ]);

    other.session.getSnapshot().act.endShift();
    expect(other.session.getSnapshot()).toMatchObject({ phase: 'off', session: { shiftId: null } });
    await other.session.idle();
    expect(other.server.docs.get(`shifts/${shiftId}`)).toMatchObject({ end: NOW });
    const last = [...other.server.docs.values()].at(-1);
    expect(last).toMatchObject({ action: 'fin_turno', detail: 'Cierre de turno', shiftId });
    other.session.getSnapshot().act.endShift(); // no shift: nothing to write
    await other.session.idle();
    expect(other.server.ops).toHaveLength(4);
  });

  it('every browser on the PC is the owner, an administrator', async () => {
    const { session } = await testSession({ 'staff/owner-pc': { name: 'Marta', role: 'admin' } }, { isOwner: true });
    expect(session.getSnapshot()).toMatchObject({
      phase: 'off',
      isOwner: true,
      isAdmin: true,
      ident: { uid: 'owner-pc', isOwner: true },
      me: { id: 'owner-pc', name: 'Marta', role: 'admin' },
    });
  });

  it('a device named in config/admins becomes administrator at once, and stops being one', async () => {
    const local = memoryStorage();
    local.setItem('zelvano:device', 'dev-abc');
    const { server, session } = await testSession({ 'staff/dev-abc': { name: 'Lucas', role: 'empleado' } }, { local });
    expect(session.getSnapshot()).toMatchObject({ isAdmin: false, me: { role: 'empleado' } });
    server.push({ op: 'set', path: 'config/admins', data: { ids: ['dev-abc'] } });
    await settle();
    expect(session.getSnapshot()).toMatchObject({ isAdmin: true, me: { role: 'admin' } });
    expect(session.getSnapshot().data.users).toEqual([{ id: 'dev-abc', name: 'Lucas', role: 'admin', active: true }]);
    server.push({ op: 'set', path: 'config/admins', data: { ids: [] } });
    await settle();
    expect(session.getSnapshot()).toMatchObject({ isAdmin: false, me: { role: 'empleado' } });
  });

  it('a store that cannot be reached gives nodb with the connection message', async () => {
    const session = new Session({
      layer: {
        copy: new LocalCopy(),
        commit: () => Promise.resolve(),
        request: () => Promise.resolve({}),
        listen: () => () => {},
        connectServer: () => Promise.reject({ code: 'unavailable', message: 'No se pudo conectar con la PC del local' }),
      },
      fetch: (() => Promise.reject(new TypeError('sin red'))) as unknown as typeof fetch,
      local: null,
      tab: null,
    });
    await session.start();
    expect(session.getSnapshot()).toMatchObject({
      phase: 'nodb',
      isOwner: false,
      sync: { pending: 0, error: 'No se pudo conectar con la PC del local' },
    });
    // Without storage the device id lives for this page only.
    expect(session.getSnapshot().ident?.uid).toMatch(/^dev-[0-9a-z]{8}$/);
  });

  it('the name form leaves a blank shop name blank; setSettings stores every key', async () => {
    const { server, session } = await testSession({}, { isOwner: true });
    session.act.saveName('Marta');
    await session.idle();
    expect(server.docs.has('shop/settings')).toBe(false);
    session.act.setSettings({ dailyGoal: 50000 });
    await session.idle();
    expect(server.docs.get('shop/settings')).toEqual({
      shopName: '',
      minComboMargin: 10,
      dailyGoal: 50000,
      deliveryFee: 0,
      deliveryZone: '',
      shopPhone: '',
      blindCount: true,
      logo: '',
      scaleLabel: 'precio',
    });
    const entry = [...server.docs.values()].at(-1);
    expect(entry).toMatchObject({ action: 'config_editada', detail: '{"dailyGoal":50000}' });
  });
});

describe('application data', () => {
  it('keeps only the windows of the big collections, newest first', async () => {
    const docs: Record<string, JsonValue> = {};
    const at = (i: number) => new Date(Date.UTC(2025, 0, 1) + i * 60_000).toISOString();
    for (let i = 0; i < 5001; i++) docs[`sales/s${i}`] = { at: at(i), total: 1, items: [], voided: i === 5000 };
    for (let i = 0; i < 301; i++) docs[`movements/m${i}`] = { at: at(i), type: 'entrada', qty: 1 };
    for (let i = 0; i < 101; i++) docs[`shifts/t${i}`] = { start: at(i), userId: 'x', end: at(i) };
    for (let i = 0; i < 301; i++) docs[`audit/a${i}`] = { at: at(i), action: 'venta' };
    const { session } = await testSession(docs);
    const d = session.getSnapshot().data;
    expect([d.allSales.length, d.sales.length, d.shifts.length, d.audit.length]).toEqual([5000, 4999, 100, 300]);
    expect([d.allSales[0]?.id, d.allSales.at(-1)?.id, d.sales[0]?.id]).toEqual(['s5000', 's1', 's4999']);
    expect(d.storedMovements).toHaveLength(300);
    expect(movementsOf(d).filter((m) => m.type === 'entrada')).toHaveLength(300);
    expect(movementsOf(d)[0]?.id).toBe('m300');
    expect([d.shifts[0]?.id, d.audit.at(-1)?.id]).toEqual(['t100', 'a1']);
  });

  it('derives again only what depends on the sources that changed', async () => {
    const { server, session } = await testSession({
      'products/p1': { name: 'Yerba', stock: 3 },
      'customers/c1': { name: 'Rosa' },
      'accountMoves/a1': { customerId: 'c1', type: 'venta', amount: 500 },
      'sales/V-1': { at: NOW, total: 500, items: [{ name: 'Yerba', qty: 1 }] },
      'staff/dev-x': { name: 'Lucas', role: 'empleado' },
    });
    const before = session.getSnapshot().data;
    server.push({ op: 'update', path: 'products/p1', data: { stock: 2 } });
    await settle();
    const afterProduct = session.getSnapshot().data;
    expect(afterProduct.products).not.toBe(before.products);
    expect(afterProduct.products[0]?.stock).toBe(2);
    for (const key of ['customers', 'storedMovements', 'users', 'sales', 'settings'] as const) {
      expect(afterProduct[key], key).toBe(before[key]);
    }
    expect(movementsOf(afterProduct)).toBe(movementsOf(before));

    server.push({ op: 'set', path: 'accountMoves/a2', data: { customerId: 'c1', type: 'pago', amount: 200 } });
    await settle();
    const afterMove = session.getSnapshot().data;
    expect(afterMove.customers).not.toBe(afterProduct.customers);
    expect([afterMove.customers[0]?.debt, afterMove.totalDebt]).toEqual([300, 300]);
    expect(movementsOf(afterMove)).toBe(movementsOf(afterProduct));
    // The unchanged product keeps its record.
    expect(afterMove.products[0]).toBe(afterProduct.products[0]);

    server.push({ op: 'set', path: 'sales/V-2', data: { at: '2025-03-14T16:00:00.000Z', total: 1, items: [{ name: 'Pan', qty: 2 }] } });
    await settle();
    const afterSale = session.getSnapshot().data;
    expect(movementsOf(afterSale).map((m) => m.id)).toEqual(['V-2-0', 'V-1-0']);
    expect(afterSale.customers).toBe(afterMove.customers);
    expect(afterSale.allSales[1]).toBe(afterMove.allSales[0]);
  });
});
