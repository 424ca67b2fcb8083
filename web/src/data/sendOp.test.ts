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
  ])('%s: one POST of {op, path, data} as JSON', async (_name, write, expected) => {
    reply = [200, '{"ok":true}', 'application/json'];
    received.length = 0;
    const { store } = await connected(base);
    await write(store);
    expect(received).toHaveLength(1);
    expect(received[0]).toMatchObject({ method: 'POST', url: '/api/op', contentType: 'application/json' });
    expect(JSON.parse(received[0]!.body)).toEqual(expected);
    expect(Object.keys(JSON.parse(received[0]!.body) as object)).toEqual(Object.keys(expected));
  });

  it('applies an accepted write before resolving', async () => {
    reply = [200, '{"ok":true}', 'application/json'];
    const { store } = await connected(base);
    await store.doc('products/p1').update({ stock: 2 });
    expect((await store.doc('products/p1').get()).data()).toEqual({ name: 'Yerba', stock: 2 });
    await store.doc('products/p1').delete();
    expect((await store.doc('products/p1').get()).exists).toBe(false);
  });

  const disk = 'No se pudo guardar en el disco de la PC. Revisá que tenga espacio libre.';
  const serverError = { code: 'error', message: 'Error del servidor' };
  const json = 'application/json';
  it.each([
    [
      'a refusal brings the server code and message',
      400,
      '{"code":"invalid_argument","message":"El documento no existe"}\n',
      json,
      { code: 'invalid_argument', message: 'El documento no existe' },
    ],
    ['a disk failure', 500, JSON.stringify({ code: 'disk', message: disk }), json, { code: 'disk', message: disk }],
    ['a reply that is not JSON', 405, 'método no permitido\n', 'text/plain; charset=utf-8', serverError],
    ['JSON without code or message', 500, '{"other":1}', json, serverError],
    ['JSON that is not an object', 502, 'null', json, serverError],
  ])('%s', async (_name, status, body, type, expected) => {
    reply = [status, body, type];
    const { layer, store } = await connected(base);
    const error = await store.doc('products/p1').update({ stock: 0 }).then(
      () => 'accepted',
      (e: unknown) => e,
    );
    expect(error).toEqual(expected);
    expect(error).not.toBeInstanceOf(Error); // a plain {code, message}
    expect(layer.copy.get('products/p1')).toEqual({ name: 'Yerba', stock: 3 });
  });

  it('an unreachable server gives "unavailable"', async () => {
    const closed = createServer();
    await new Promise<void>((r) => closed.listen(0, '127.0.0.1', r));
    const port = (closed.address() as AddressInfo).port;
    await new Promise<void>((r) => closed.close(() => r()));
    const { layer, store } = await connected(`http://127.0.0.1:${port}`);
    await expect(store.doc('products/p1').set({ name: 'x' })).rejects.toEqual({
      code: 'unavailable',
      message:
        'Sin conexión con la PC del local. Revisá que el programa esté abierto en la PC del local y que estés en la misma red Wi-Fi.',
    });
    expect(layer.copy.get('products/p1')).toEqual({ name: 'Yerba', stock: 3 });
  });
});
