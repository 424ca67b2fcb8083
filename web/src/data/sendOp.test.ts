/// <reference types="node" />
// Writes against a stand-in HTTP server on 127.0.0.1, through the real fetch.
import { createServer, type IncomingMessage, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DataLayer } from './dataLayer';
import { FakeStream } from './testDoubles';

interface Received {
  method: string;
  url: string;
  contentType: string | undefined;
  body: string;
}

let server: Server;
let base = '';
const received: Received[] = [];
// The reply for the next request: status, body and content type.
let reply: [number, string, string] = [200, '{"ok":true}', 'application/json'];

function readBody(req: IncomingMessage): Promise<string> {
  return new Promise((resolve) => {
    let body = '';
    req.on('data', (c: Buffer) => (body += c.toString()));
    req.on('end', () => resolve(body));
  });
}

beforeAll(async () => {
  server = createServer(async (req, res) => {
    const body = await readBody(req);
    received.push({ method: req.method ?? '', url: req.url ?? '', contentType: req.headers['content-type'], body });
    const [status, text, type] = reply;
    res.writeHead(status, { 'Content-Type': type });
    res.end(text);
  });
  await new Promise<void>((r) => server.listen(0, '127.0.0.1', r));
  base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
});

afterAll(() => new Promise<void>((r) => server.close(() => r())));

async function connected(baseUrl: string) {
  let stream!: FakeStream;
  const layer = new DataLayer({ baseUrl, openStream: (url) => (stream = new FakeStream(url)) });
  const ready = layer.connectServer();
  stream.emit('snap', { 'products/p1': { name: 'Yerba', stock: 3 } });
  return { layer, store: await ready };
}

type Store = Awaited<ReturnType<typeof connected>>['store'];

describe('writes', () => {
  it.each([
    [
      'set',
      (s: Store) => s.doc('products/p2').set({ name: 'Café', stock: 0 }),
      { op: 'set', path: 'products/p2', data: { name: 'Café', stock: 0 } },
    ],
    [
      'update',
      (s: Store) => s.doc('products/p1').update({ stock: 2 }),
      { op: 'update', path: 'products/p1', data: { stock: 2 } },
    ],
    ['delete sends no data', (s: Store) => s.doc('products/p1').delete(), { op: 'delete', path: 'products/p1' }],
  ])('%s: one POST of {op, path, data, id} as JSON', async (_name, write, expected) => {
    reply = [200, '{"ok":true}', 'application/json'];
    received.length = 0;
    const { store } = await connected(base);
    await write(store);
    await until(() => received.length === 1);
    expect(received[0]).toMatchObject({ method: 'POST', url: '/api/op', contentType: 'application/json' });
    const { id, ...rest } = JSON.parse(received[0]!.body) as { id: string };
    expect(rest).toEqual(expected);
    expect(id).toMatch(/^[A-Za-z0-9_-]{22}$/);
    expect(Object.keys(rest)).toEqual(Object.keys(expected));
  });

  it('shows a write before the reply and keeps it after', async () => {
    reply = [200, '{"ok":true}', 'application/json'];
    const { layer, store } = await connected(base);
    await store.doc('products/p1').update({ stock: 2 });
    expect((await store.doc('products/p1').get()).data()).toEqual({ name: 'Yerba', stock: 2 });
    await store.doc('products/p1').delete();
    expect((await store.doc('products/p1').get()).exists).toBe(false);
    await until(() => layer.outboxStatus().ops.length === 0);
    expect((await store.doc('products/p1').get()).exists).toBe(false);
  });

  const disk = 'No se pudo guardar en el disco de la PC. Revisá que tenga espacio libre.';
  const json = 'application/json';
  it.each([
    [
      'a refusal brings the server code and message',
      400,
      '{"code":"invalid_argument","message":"El documento no existe"}\n',
      json,
      { code: 'invalid_argument', message: 'El documento no existe' },
    ],
    ['a device no longer allowed', 403, '{"code":"not_approved","message":"Pedí acceso"}', json, { code: 'not_approved', message: 'Pedí acceso' }],
  ])('%s: listed as refused, off the copy', async (_name, status, body, type, expected) => {
    reply = [status, body, type];
    const { layer, store } = await connected(base);
    await store.doc('products/p1').update({ stock: 0 });
    await until(() => layer.outboxStatus().ops[0]?.state === 'refused');
    const error = layer.outboxStatus().ops[0]?.error;
    expect(error).toEqual(expected);
    expect(error).not.toBeInstanceOf(Error); // a plain {code, message}
    expect(layer.copy.get('products/p1')).toEqual({ name: 'Yerba', stock: 3 });
  });

  it.each([
    ['a disk failure', 500, JSON.stringify({ code: 'disk', message: disk }), json],
    ['JSON without code or message', 500, '{"other":1}', json],
    ['JSON that is not an object', 502, 'null', json],
    ['a plain-text reply, not a refusal', 400, 'pedido mal formado\n', 'text/plain; charset=utf-8'],
  ])('%s: kept and tried again until the PC takes it', async (_name, status, body, type) => {
    reply = [status, body, type];
    received.length = 0;
    const { layer, store } = await connected(base);
    await store.doc('products/p1').update({ stock: 0 });
    await until(() => received.length >= 2);
    expect(layer.outboxStatus().ops).toMatchObject([{ state: 'waiting' }]);
    expect(layer.copy.get('products/p1')).toEqual({ name: 'Yerba', stock: 0 });
    reply = [200, '{"ok":true}', json];
    await until(() => layer.outboxStatus().ops.length === 0);
    expect(new Set(received.map((r) => r.body)).size).toBe(1); // always the same operation, same id
  });

  it('an unreachable PC: the write waits on the device, shown, and the PC counts as unreachable', async () => {
    const closed = createServer();
    await new Promise<void>((r) => closed.listen(0, '127.0.0.1', r));
    const port = (closed.address() as AddressInfo).port;
    await new Promise<void>((r) => closed.close(() => r()));
    const { layer, store } = await connected(`http://127.0.0.1:${port}`);
    await store.doc('products/p1').set({ name: 'x' });
    await until(() => !layer.outboxStatus().reachable);
    expect(layer.outboxStatus().ops).toMatchObject([{ state: 'waiting' }]);
    expect(layer.copy.get('products/p1')).toEqual({ name: 'x' });
  });
});

async function until(check: () => boolean): Promise<void> {
  for (let i = 0; i < 200 && !check(); i++) await new Promise((r) => setTimeout(r, 25));
  expect(check()).toBe(true);
}
