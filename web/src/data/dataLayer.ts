// The browser's data layer: a live copy of the server's document map, fed by
// the change stream, read by document and collection references. Writes go
// through the device's outbox (outbox.ts): kept on the device, laid over the
// copy at once (overlay.ts), and sent to the PC in order as soon as it answers.
import { deepCopy, isJsonObject, type JsonValue } from './json';
import { LocalCopy } from './localCopy';
import { Listeners } from './listeners';
import { addAmounts, mergeDoc } from './merge';
import { cutCollectionOf, readHeld, signedAmount, timeKey, type Held } from './cut';
import { LiveRanges, type RangeListener, type RangeReply } from './liveRanges';
import { CONNECT_MESSAGE, refusal, unavailable, type OpError } from './opError';
import { makeOpId } from './opId';
import { Outbox, type OutboxStatus, type TabChannel } from './outbox';
import { MemoryOutboxStore, type OutboxStore, type StoredOp } from './outboxStore';
import { PendingOverlay } from './overlay';
import { pageOutbox } from './pageOutbox';
import { sameOp } from './pendingWrites';
import { makeStore, type Store } from './refs';
import { answers, deliver, postJson } from './sendOp';
import type { SendLease } from './sendLease';
import type { Expect, Message, Op, OpKind } from './types';

/** No snapshot this long after the first stream error at start: give up. */
export const CONNECT_TIMEOUT_MS = 8000;
/** A stream that the browser gave up on is opened again after this, as the server's retry asks. */
const REOPEN_MS = 2000;
/**
 * A broken stream not back with a snapshot this long after its error means the
 * PC cannot be reached; a shorter break (the server ending a stream, which the
 * browser reopens after 2 s) is not worth telling.
 */
const STREAM_GRACE_MS = 5000;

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
  /** Where the outbox keeps its operations (a plain map unless given). */
  outboxStore?: OutboxStore | null;
  /** Which tab sends, and the news between tabs (none unless given: one tab alone). */
  lease?: SendLease;
  tabs?: TabChannel | null;
  makeId?: () => string;
  now?: () => number;
}

/** What a write may say besides its members. */
export interface CommitOptions {
  /** Shown instead of the PC's words when a condition of the batch no longer holds. */
  conditionMessage?: string;
}

export class DataLayer {
  readonly copy = new LocalCopy();
  readonly store: Store;
  private readonly listeners = new Listeners();
  /** The outbox's operations laid over the copy. */
  private readonly overlay: PendingOverlay;
  private readonly outbox: Outbox;
  /** Accepted by the PC and not yet brought by the stream: they stay laid until it does. */
  private readonly awaitingStream = new Map<string, Message>();
  private readonly makeId: () => string;
  private readonly now: () => number;
  private lastSeq = 0;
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
    this.makeId = options.makeId ?? (() => makeOpId());
    this.now = options.now ?? Date.now;
    this.overlay = new PendingOverlay(this.copy, (present, member) => this.nextDoc(present, member));
    this.outbox = new Outbox({
      store: options.outboxStore === undefined ? new MemoryOutboxStore() : options.outboxStore,
      send: (body, signal) => deliver(this.fetchFn, `${this.baseUrl}/api/op`, body, signal),
      probe: (signal) => answers(this.fetchFn, `${this.baseUrl}/api/whoami`, signal),
      lease: options.lease ?? { claim: () => true, release: () => {} },
      channel: options.tabs ?? null,
      now: this.now,
      events: {
        laid: (op) => {
          this.overlay.push(op.id, membersOf(op.writes));
          this.listeners.runAll();
        },
        accepted: (op, maybeHeld) => {
          if (!this.overlay.has(op.id)) return; // the stream brought it already
          if (!maybeHeld) {
            this.awaitingStream.set(op.id, op.writes);
            return;
          }
          this.overlay.drop(op.id);
          this.listeners.runAll();
        },
        lifted: (id) => {
          this.awaitingStream.delete(id);
          if (!this.overlay.has(id)) return;
          this.overlay.drop(id);
          this.listeners.runAll();
        },
      },
    });
    this.store = makeStore({
      copy: this.copy,
      listen: (run) => this.listeners.add(run),
      write: (op, path, data) => this.sendOp(op, path, data),
    });
  }

  /** Opens the change stream; resolves with the store after the first snapshot. */
  connectServer(): Promise<Store> {
    this.connecting ??= new Promise<Store>((resolve, reject) => {
      void this.outbox.start();
      let connected = false;
      let timer: ReturnType<typeof setTimeout> | undefined;
      let broken: ReturnType<typeof setTimeout> | undefined;
      const open = () => {
        const source = this.openStream(`${this.baseUrl}/api/stream`);
        source.addEventListener('snap', (ev) => {
          this.receiveSnapshot(ev.data);
          clearTimeout(broken);
          broken = undefined;
          this.outbox.snapshot();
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
          broken ??= setTimeout(() => this.outbox.unreachable(), STREAM_GRACE_MS);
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

  /** One write (see commit). */
  sendOp(op: OpKind, path: string, data?: unknown): Promise<void> {
    return this.commit([{ op, path, data }]);
  }

  /**
   * Several writes as one: a batch that the server accepts or refuses whole,
   * and that every device receives as one change. The copy shows it at once;
   * the promise resolves when it is kept on the device, and the outbox sends
   * it when its turn comes (a refusal is listed there, with its reason).
   * Nothing is kept for an empty list.
   */
  async commit(ops: readonly CommitMember[], options: CommitOptions = {}): Promise<void> {
    if (ops.length === 0) return;
    const id = this.makeId();
    const message = ops.length === 1 ? { ...ops[0], id } : { op: 'batch', ops, id };
    const body = JSON.stringify(message);
    // What the server writes and streams (undefined fields dropped, conditions
    // left out), for the device's own view.
    const { id: _id, ...sent } = JSON.parse(body) as (Message | Expect) & { id: string };
    const now = this.now();
    // Strictly increasing, so two writes of the same millisecond keep their order.
    const seq = (this.lastSeq = Math.max(now, this.lastSeq + 0.001));
    const op: StoredOp = { id, seq, at: new Date(now).toISOString(), body, writes: writesOf(sent), state: 'waiting' };
    if (options.conditionMessage) op.conditionMessage = options.conditionMessage;
    await this.outbox.add(op);
  }

  /** The outbox: what waits to be sent or was refused, and whether the PC answers. */
  outboxStatus(): OutboxStatus {
    return this.outbox.status();
  }

  /** Calls `watcher` whenever the outbox changes; returns the way to stop. */
  watchOutbox(watcher: () => void): () => void {
    return this.outbox.subscribe(watcher);
  }

  /** Resolves once nothing waits to be sent, or the PC does not answer. */
  sent(): Promise<void> {
    return this.outbox.settled();
  }

  /** Sends a refused operation again. */
  resendOp(id: string): void {
    this.outbox.resend(id);
  }

  /** Drops a refused operation for good. */
  discardOp(id: string): void {
    this.outbox.discard(id);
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
    const path = operation.path;
    if (streamed) this.carry(operation);
    if (this.overlay.touches(path)) {
      this.overlay.serverChange(operation);
    } else {
      const present = this.copy.get(path);
      const next = this.nextDoc(present, operation);
      if (next === undefined) this.copy.delete(path);
      else if (next !== present) this.copy.set(path, next);
    }
    this.ranges.applied(operation);
  }

  /** The document an operation leaves at its path, from `present` (undefined: absent). */
  private nextDoc(present: JsonValue | undefined, member: Op): JsonValue | undefined {
    switch (member.op) {
      case 'set': {
        const doc = member.data ?? null;
        return present !== undefined || this.takesNew(member.path, doc) ? deepCopy(doc) : undefined;
      }
      // A document this copy does not hold (an old record) is never made from
      // an update's fields alone: the stream sends such changes whole.
      case 'update':
        return present === undefined ? undefined : mergeDoc(present, member.data);
      case 'add':
        return present === undefined ? undefined : addAmounts(present, member.data);
      case 'delete':
        return undefined;
      default:
        return present;
    }
  }

  /** Whether the copy takes in a document it did not hold: anything but an old record. */
  private takesNew(path: string, doc: JsonValue): boolean {
    const collection = cutCollectionOf(path);
    const part = collection && this.held[collection];
    if (!part) return true;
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
    // Accepted operations are in it; the others go on top again.
    this.overlay.rebase(this.awaitingStream.keys());
    this.awaitingStream.clear();
    if (this.snapshots++ > 0) this.ranges.resync();
    this.listeners.runAll();
  }

  private receiveOp(text: string): void {
    const parsed = parseMessage(text);
    const message = readMessage(parsed);
    if (!message) return;
    const own = this.ownOp(message, isJsonObject(parsed) && typeof parsed.id === 'string' ? parsed.id : undefined);
    this.apply(message, true);
    if (own !== undefined) {
      // Now in the server's copy, in its place among other devices' changes.
      this.overlay.drop(own);
      this.awaitingStream.delete(own);
    }
    this.listeners.runAll();
  }

  /**
   * The id of this device's pending operation that a stream message is, if
   * any. A PC that streams no ids is matched by content: the operation being
   * sent, else the accepted ones the stream has not brought yet.
   */
  private ownOp(message: Message, id: string | undefined): string | undefined {
    if (id !== undefined) return this.overlay.has(id) ? id : undefined;
    const sending = this.outbox.sending();
    if (sending && this.overlay.has(sending.id) && !this.awaitingStream.has(sending.id) && sameOp(sending.writes, message)) {
      return sending.id;
    }
    for (const [waiting, writes] of this.awaitingStream) if (sameOp(writes, message)) return waiting;
    return undefined;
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

function membersOf(message: Message): Op[] {
  return message.op === 'batch' ? message.ops : [message];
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

// The page's one data layer (for pages that use the module's functions), its
// outbox on the device's disk and shared by the browser's tabs. Made on first
// use, so a page that makes its own layer has no second outbox listening.
let pageLayer: DataLayer | undefined;
const page = () => (pageLayer ??= new DataLayer(pageOutbox()));

export function connectServer(): Promise<Store> {
  return page().connectServer();
}

export function sendOp(op: OpKind, path: string, data?: unknown): Promise<void> {
  return page().sendOp(op, path, data);
}

export function commit(ops: readonly CommitMember[], options?: CommitOptions): Promise<void> {
  return page().commit(ops, options);
}

export function outboxStatus(): OutboxStatus {
  return page().outboxStatus();
}

export function applyOp(operation: Op): void {
  page().applyOp(operation);
}

export function watchRange(collection: string, from: string, to: string, listener: RangeListener): () => void {
  return page().watchRange(collection, from, to, listener);
}
