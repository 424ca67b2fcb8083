// The browser's data layer: a live copy of the server's document map, fed by
// the change stream, read by document and collection references, written one
// operation at a time through the operation endpoint.
import { deepCopy, isJsonObject, type JsonValue } from './json';
import { LocalCopy } from './localCopy';
import { Listeners } from './listeners';
import { mergeDoc } from './merge';
import { cutCollectionOf, readHeld, signedAmount, timeKey, type Held } from './cut';
import { LiveRanges, type RangeListener, type RangeReply } from './liveRanges';
import { CONNECT_MESSAGE, refusal, unavailable, type OpError } from './opError';
import { PendingWrites } from './pendingWrites';
import { makeStore, type Store } from './refs';
import { postJson, postOp } from './sendOp';
import type { Expect, Message, Op, OpKind } from './types';

/** No snapshot this long after the first stream error at start: give up. */
export const CONNECT_TIMEOUT_MS = 8000;
/** A stream that the browser gave up on is opened again after this, as the server's retry asks. */
const REOPEN_MS = 2000;

/** The part of the browser's EventSource that the layer uses. */
export interface StreamSource {
  readonly readyState: number;
  addEventListener(type: string, listener: (ev: MessageEvent<string>) => void): void;
  close(): void;
}
export type StreamSourceFactory = (url: string) => StreamSource;
const CLOSED = 2;

export interface DataLayerOptions {
  /** Prefix of the server's addresses; empty in the page the server serves. */
  baseUrl?: string;
  fetch?: typeof fetch;
  openStream?: StreamSourceFactory;
}

export class DataLayer {
  readonly copy = new LocalCopy();
  readonly store: Store;
  private readonly listeners = new Listeners();
  private readonly pending = new PendingWrites();
  private readonly baseUrl: string;
  private readonly fetchFn: typeof fetch;
  private readonly openStream: StreamSourceFactory;
  private connecting: Promise<Store> | undefined;
  private refused: (() => void) | undefined;
  /** What the copy holds of each cut collection (see cut.ts). */
  private held: Held = {};
  private nextHeld: Held | undefined;
  /** Carried sums of the account moves the copy does not hold (cut.ts); a new map on every change. */
  private carriedSums: ReadonlyMap<string, number> = new Map();
  private snapshots = 0;
  private readonly ranges = new LiveRanges((c, from, to) => this.fetchRange(c, from, to));

  constructor(options: DataLayerOptions = {}) {
    this.baseUrl = options.baseUrl ?? '';
    this.fetchFn = options.fetch ?? ((input, init) => globalThis.fetch(input, init));
    this.openStream = options.openStream ?? ((url) => new EventSource(url) as StreamSource);
    this.store = makeStore({
      copy: this.copy,
      listen: (run) => this.listeners.add(run),
      write: (op, path, data) => this.sendOp(op, path, data),
    });
  }

  /** Opens the change stream; resolves with the store after the first snapshot. */
  connectServer(): Promise<Store> {
    this.connecting ??= new Promise<Store>((resolve, reject) => {
      let connected = false;
      let timer: ReturnType<typeof setTimeout> | undefined;
      const open = () => {
        const source = this.openStream(`${this.baseUrl}/api/stream`);
        source.addEventListener('snap', (ev) => {
          this.receiveSnapshot(ev.data);
          if (connected) return;
          connected = true;
          clearTimeout(timer);
          resolve(this.store);
        });
        source.addEventListener('held', (ev) => (this.nextHeld = readHeld(parseMessage(ev.data))));
        source.addEventListener('op', (ev) => this.receiveOp(ev.data));
        source.addEventListener('error', () => {
          // The browser gives up on a stream only when the server refused it
          // (an error status), for example for a device no longer approved.
          if (source.readyState === CLOSED) this.refused?.();
          if (!connected) {
            timer ??= setTimeout(() => {
              source.close();
              reject({ code: 'unavailable', message: CONNECT_MESSAGE } satisfies OpError);
            }, CONNECT_TIMEOUT_MS);
            return;
          }
          // The event source reconnects by itself after a dropped connection;
          // only a refused reply makes it give up for good.
          if (source.readyState === CLOSED) setTimeout(open, REOPEN_MS);
        });
      };
      open();
    });
    return this.connecting;
  }

  /** Calls `listener` whenever the server refuses the change stream. */
  onStreamRefused(listener: () => void): void {
    this.refused = listener;
  }

  /** One write; throws an OpError when it was not accepted. */
  sendOp(op: OpKind, path: string, data?: unknown): Promise<void> {
    return this.commit([{ op, path, data }]);
  }

  /**
   * Several writes as one: a batch that the server accepts or refuses whole,
   * and that every device receives as one change. Throws an OpError when it
   * was not accepted; nothing is sent for an empty list.
   */
  async commit(ops: readonly CommitMember[]): Promise<void> {
    if (ops.length === 0) return;
    const message = ops.length === 1 ? ops[0] : { op: 'batch', ops };
    const body = JSON.stringify(message);
    // What the server writes and streams (undefined fields dropped, conditions
    // left out), for the local copy and to recognise it on the stream.
    const sent = writesOf(JSON.parse(body) as Message | Expect);
    const write = this.pending.begin(sent);
    let delivered: boolean;
    try {
      await postOp(this.fetchFn, `${this.baseUrl}/api/op`, body);
    } finally {
      delivered = this.pending.end(write);
    }
    if (delivered) return; // see pendingWrites.ts
    this.apply(sent);
    this.listeners.runAll();
  }

  /** What the copy holds of the collections that grow with time. */
  heldParts(): Held {
    return this.held;
  }

  /**
   * What each customer's account moves older than the copy add up to
   * (`venta` minus `pago`), by customer id; the same map until one changes.
   */
  carried(): ReadonlyMap<string, number> {
    return this.carriedSums;
  }

  /**
   * The newest `limit` documents of a cut collection filed before `before`
   * (a key, such as what the copy holds from), only one customer's when
   * `customerId` is given: a customer's older account moves. Read once.
   */
  async readOlder(collection: string, before: string, limit: number, customerId?: string): Promise<Record<string, JsonValue>> {
    const query = new URLSearchParams({ collection, before, limit: String(limit) });
    if (customerId !== undefined) query.set('customerId', customerId);
    return (await this.getRange(query)).docs;
  }

  /**
   * Follows the documents of a cut collection for the days `from` to `to`
   * (inclusive), fetched from the server and kept live; returns the way to stop.
   */
  watchRange(collection: string, from: string, to: string, listener: RangeListener): () => void {
    return this.ranges.watch(collection, from, to, listener);
  }

  /** A JSON request to one of the server's routes (such as "/api/purge"): its reply, or an OpError. */
  request(route: string, body: unknown): Promise<unknown> {
    return postJson(this.fetchFn, `${this.baseUrl}${route}`, body);
  }

  /** Runs `run` after every change of the copy (and once soon after this call); returns the way to stop. */
  listen(run: () => void): () => void {
    return this.listeners.add(run);
  }

  /**
   * Applies one operation to the copy and the live ranges (listeners are not
   * run). `streamed`: it came from the change stream, the only source of the
   * carried sums' corrections (this tab's own write comes back on it too).
   */
  applyOp(operation: Op, streamed = false): void {
    const { op, path, data } = operation;
    if (streamed) this.carry(operation);
    if (op === 'set') {
      if (this.holds(path, data ?? null)) this.copy.set(path, deepCopy(data ?? null));
    } else if (op === 'update') {
      // A document this copy does not hold (an old record) is never made from
      // an update's fields alone: the stream sends such changes whole.
      const present = this.copy.get(path);
      if (present !== undefined) this.copy.set(path, mergeDoc(present, data));
    } else if (op === 'delete') {
      this.copy.delete(path);
    }
    this.ranges.applied(operation);
  }

  /** Whether the copy keeps this document: anything but an old record it did not hold already. */
  private holds(path: string, doc: JsonValue): boolean {
    const collection = cutCollectionOf(path);
    const part = collection && this.held[collection];
    if (!part || this.copy.get(path) !== undefined) return true;
    return timeKey(collection, doc) >= part.since;
  }

  /**
   * A change of an account move the copy does not hold corrects the carried
   * sums: out goes what the move was worth (the stream's "was"), in comes
   * what it is now, unless the copy takes it as a recent move.
   */
  private carry(operation: Op): void {
    const collection = cutCollectionOf(operation.path);
    const part = collection && this.held[collection];
    if (!part || !part.carried || this.copy.has(operation.path)) return;
    let next: Map<string, number> | undefined;
    const add = (doc: JsonValue | undefined, sign: number) => {
      if (!isJsonObject(doc) || timeKey(collection, doc) >= part.since) return;
      next ??= new Map(this.carriedSums);
      const customerId = typeof doc.customerId === 'string' ? doc.customerId : '';
      next.set(customerId, (next.get(customerId) ?? 0) + sign * signedAmount(doc));
    };
    add(operation.was, -1);
    if (operation.op === 'set') add(operation.data, 1);
    if (next) this.carriedSums = next;
  }

  private async fetchRange(collection: string, from: string, to: string): Promise<RangeReply> {
    return this.getRange(new URLSearchParams({ collection, from, to }));
  }

  private async getRange(query: URLSearchParams): Promise<RangeReply> {
    let res: Response;
    try {
      res = await this.fetchFn(`${this.baseUrl}/api/range?${query}`);
    } catch {
      throw unavailable();
    }
    let body: unknown = {};
    try {
      body = await res.json();
    } catch {
      // a plain-text refusal
    }
    if (!res.ok || !isJsonObject(body as JsonValue)) throw refusal(body);
    const reply = body as { from?: unknown; to?: unknown; docs?: unknown };
    return {
      from: typeof reply.from === 'string' ? reply.from : '',
      to: typeof reply.to === 'string' ? reply.to : '',
      docs: isJsonObject(reply.docs as JsonValue) ? (reply.docs as Record<string, JsonValue>) : {},
    };
  }

  private apply(message: Message, streamed = false): void {
    if (message.op === 'batch') for (const member of message.ops) this.applyOp(member, streamed);
    else this.applyOp(message, streamed);
  }

  private receiveSnapshot(text: string): void {
    const all = parseMessage(text);
    if (all === undefined) return;
    this.held = this.nextHeld ?? {};
    this.nextHeld = undefined;
    this.carriedSums = new Map(Object.entries(this.held.accountMoves?.carried ?? {}));
    this.copy.replace(isJsonObject(all) ? all : {});
    this.pending.snapshot();
    if (this.snapshots++ > 0) this.ranges.resync();
    this.listeners.runAll();
  }

  private receiveOp(text: string): void {
    const message = readMessage(parseMessage(text));
    if (!message) return;
    this.pending.streamed(message);
    this.apply(message, true);
    this.listeners.runAll();
  }
}

/** One member of a commit: a write, or a condition of the batch (types.ts, Expect). */
export interface CommitMember {
  op: OpKind | Expect['op'];
  path: string;
  data?: unknown;
}

/** A sent message as the server journals and streams it: the batch's conditions are not writes. */
function writesOf(message: Message | Expect): Message {
  if (message.op !== 'batch') return message as Message;
  return { op: 'batch', ops: (message.ops as (Op | Expect)[]).filter((m): m is Op => m.op !== 'expect') };
}

function isOp(v: unknown): v is Op {
  return isJsonObject(v) && typeof v.path === 'string' && typeof v.op === 'string';
}

/** A stream message as an operation or a batch of them; undefined when unreadable. */
function readMessage(v: JsonValue | undefined): Message | undefined {
  if (!isJsonObject(v)) return undefined;
  if (v.op === 'batch') {
    const ops = v.ops;
    return Array.isArray(ops) && ops.every(isOp) ? { op: 'batch', ops: ops as unknown as Op[] } : undefined;
  }
  return isOp(v) ? v : undefined;
}

function parseMessage(text: string): JsonValue | undefined {
  try {
    return JSON.parse(text) as JsonValue;
  } catch (err) {
    console.error('mensaje ilegible del servidor:', err);
    return undefined;
  }
}

// The page's one data layer.
const pageLayer = new DataLayer();

export function connectServer(): Promise<Store> {
  return pageLayer.connectServer();
}

export function sendOp(op: OpKind, path: string, data?: unknown): Promise<void> {
  return pageLayer.sendOp(op, path, data);
}

export function commit(ops: readonly CommitMember[]): Promise<void> {
  return pageLayer.commit(ops);
}

export function applyOp(operation: Op): void {
  pageLayer.applyOp(operation);
}

export function watchRange(collection: string, from: string, to: string, listener: RangeListener): () => void {
  return pageLayer.watchRange(collection, from, to, listener);
}
