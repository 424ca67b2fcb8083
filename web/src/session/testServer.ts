// Test stand-in for the shop's server: a real data layer whose stream and
// operation endpoint are served from memory. Writes are applied as the server
// would (an update of a missing document is refused) and logged in order;
// `refuse` makes chosen writes fail.
import { DataLayer } from '../data/dataLayer';
import { jsonEqual, type JsonValue } from '../data/json';
import { addAmounts } from '../data/merge';
import { FakeStream, settle } from '../data/testDoubles';
import type { Expect, Message, Op } from '../data/types';
import { Session, type SessionDeps } from './state/session';
import { memoryStorage, type KeyValue } from './state/storage';

export interface TestServer {
  layer: DataLayer;
  stream: () => FakeStream;
  /** Every accepted write, in order; the members of a batch one by one. */
  ops: Op[];
  /** Every accepted request as sent: an operation or a batch. */
  messages: Message[];
  /** True: no request reaches the server (the network is down). */
  offline: boolean;
  /** Return an error body to refuse a write. */
  refuse: ((op: Op) => { code: string; message: string } | undefined) | undefined;
  /** Answer of /api/whoami. */
  isOwner: boolean;
  /** More of the answer of /api/whoami: the device's standing ("access", "code", ...). */
  whoami: Record<string, unknown>;
  /** Answers of other routes, by path. */
  routes: Record<string, (init?: RequestInit) => Response>;
  /** Streams opened so far. */
  streamsOpened: number;
  fetch: typeof fetch;
  /** The stored documents. */
  docs: Map<string, JsonValue>;
  /** An operation of another device, through the stream only. */
  push(op: Op): void;
}

export function testServer(initial: Record<string, JsonValue> = {}): TestServer {
  let stream: FakeStream | undefined;
  const docs = new Map<string, JsonValue>(Object.entries(initial));
  const server: TestServer = {
    layer: undefined as unknown as DataLayer,
    stream: () => stream as FakeStream,
    ops: [],
    messages: [],
    refuse: undefined,
    offline: false,
    isOwner: false,
    whoami: {},
    routes: {},
    streamsOpened: 0,
    docs,
    fetch: (async (url: string, init?: RequestInit) => {
      if (server.offline) throw new TypeError('Failed to fetch');
      if (url.endsWith('/api/whoami')) return Response.json({ isOwner: server.isOwner, ...server.whoami });
      const route = server.routes[url];
      if (route) return route(init);
      const message = JSON.parse(String(init?.body)) as Message;
      const members = (message.op === 'batch' ? message.ops : [message]) as (Op | Expect)[];
      // Checked as a whole against what the earlier members leave, like the server.
      const staged = new Map(docs);
      for (const op of members) {
        if (op.op === 'expect') {
          if (!holds(staged.get(op.path), op.data)) return new Response(JSON.stringify(changedMeanwhile), { status: 400 });
          continue;
        }
        const refusal =
          server.refuse?.(op) ??
          (op.op === 'add' && !amountsOnly(op.data) ? invalid : undefined) ??
          ((op.op === 'update' || op.op === 'add') && !staged.has(op.path) ? missing : undefined);
        if (refusal) return new Response(JSON.stringify(refusal), { status: 400 });
        store(staged, op);
      }
      const ops = members.filter((m): m is Op => m.op !== 'expect');
      for (const op of ops) store(docs, op);
      server.ops.push(...ops);
      server.messages.push(message);
      // The server streams an add as an update of the values it left, which is
      // how the writing tab's copy learns them, with the operation's id, by
      // which that tab knows its own; other writes reach it here by the reply alone.
      if (ops.some((op) => op.op === 'add')) {
        const streamed = ops.map((op): Op => (op.op === 'add' ? { op: 'update', path: op.path, data: resulting(docs.get(op.path), op.data) } : op));
        const sentId = (message as { id?: unknown }).id;
        const id = typeof sentId === 'string' ? { id: sentId } : {};
        stream?.emit('op', { ...(streamed.length === 1 ? streamed[0] : { op: 'batch', ops: streamed }), ...id });
      }
      return Response.json({ ok: true });
    }) as unknown as typeof fetch,
    push: (op) => {
      store(docs, op);
      stream?.emit('op', op);
    },
  };
  server.layer = new DataLayer({
    fetch: server.fetch,
    openStream: (url) => {
      server.streamsOpened += 1;
      stream = new FakeStream(url);
      queueMicrotask(() => stream?.emit('snap', Object.fromEntries(docs)));
      return stream;
    },
  });
  return server;
}

const invalid = { code: 'invalid_argument', message: 'Pedido inválido' };
const missing = { code: 'invalid_argument', message: 'El documento no existe' };
const changedMeanwhile = { code: 'failed_precondition', message: 'Otro dispositivo lo cambió recién, así que no se guardó nada. Fijate cómo quedó.' };

/** A batch's condition, as the server checks it: each field equal, a missing one counting as null. */
function holds(doc: JsonValue | undefined, fields: Record<string, JsonValue>): boolean {
  if (typeof doc !== 'object' || doc === null || Array.isArray(doc)) return false;
  return Object.entries(fields).every(([k, v]) => jsonEqual((doc as Record<string, JsonValue>)[k] ?? null, v));
}

function store(docs: Map<string, JsonValue>, op: Op): void {
  if (op.op === 'delete') docs.delete(op.path);
  else if (op.op === 'set') docs.set(op.path, op.data ?? null);
  else if (op.op === 'add') docs.set(op.path, addAmounts(docs.get(op.path), op.data));
  else docs.set(op.path, mergeLikeServer(docs.get(op.path), op.data ?? null));
}

/** What an add may carry: a non-empty object of finite numbers. */
function amountsOnly(data: JsonValue | undefined): boolean {
  if (typeof data !== 'object' || data === null || Array.isArray(data)) return false;
  const values = Object.values(data);
  return values.length > 0 && values.every((v) => typeof v === 'number' && Number.isFinite(v));
}

/** The fields an add wrote, with the values they hold now. */
function resulting(doc: JsonValue | undefined, amounts: JsonValue | undefined): JsonValue {
  const now = typeof doc === 'object' && doc !== null && !Array.isArray(doc) ? doc : {};
  const out: Record<string, JsonValue> = {};
  for (const key of Object.keys(typeof amounts === 'object' && amounts !== null ? amounts : {})) out[key] = now[key] ?? null;
  return out;
}

function mergeLikeServer(present: JsonValue | undefined, data: JsonValue): JsonValue {
  const isObj = (v: unknown): v is Record<string, JsonValue> => typeof v === 'object' && v !== null && !Array.isArray(v);
  if (!isObj(present) || !isObj(data)) return data;
  const out: Record<string, JsonValue> = { ...present };
  for (const [k, v] of Object.entries(data)) out[k] = mergeLikeServer(out[k], v);
  return out;
}

export interface TestSessionOptions extends Partial<SessionDeps> {
  isOwner?: boolean;
  tab?: KeyValue | null;
}

/** A started session over a test server; time stands still at `now` unless given. */
export async function testSession(
  initial: Record<string, JsonValue> = {},
  options: TestSessionOptions = {},
): Promise<{ server: TestServer; session: Session }> {
  const server = testServer(initial);
  server.isOwner = options.isOwner ?? false;
  const session = new Session({
    layer: server.layer,
    fetch: server.fetch,
    local: memoryStorage(),
    tab: memoryStorage(),
    now: () => new Date('2025-03-14T15:00:00.000Z'),
    ...options,
  });
  await session.start();
  await settle();
  return { server, session };
}

export { settle };
