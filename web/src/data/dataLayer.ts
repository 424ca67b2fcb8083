// The browser's data layer: a live copy of the server's document map, fed by
// the change stream, read by document and collection references, written one
// operation at a time through the operation endpoint.
import { deepCopy, isJsonObject, type JsonValue } from './json';
import { LocalCopy } from './localCopy';
import { Listeners } from './listeners';
import { mergeDoc } from './merge';
import { CONNECT_MESSAGE, type OpError } from './opError';
import { PendingWrites } from './pendingWrites';
import { makeStore, type Store } from './refs';
import { postOp } from './sendOp';
import type { Op, OpKind } from './types';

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
  async sendOp(op: OpKind, path: string, data?: unknown): Promise<void> {
    const body = JSON.stringify(data === undefined ? { op, path } : { op, path, data });
    // What the server receives (undefined fields dropped), for the local copy.
    const sent = JSON.parse(body) as Op;
    const write = this.pending.begin(sent);
    let delivered: boolean;
    try {
      await postOp(this.fetchFn, `${this.baseUrl}/api/op`, body);
    } finally {
      delivered = this.pending.end(write);
    }
    if (delivered) return; // see pendingWrites.ts
    this.applyOp(sent);
    this.listeners.runAll();
  }

  /** Applies one operation to the copy (listeners are not run). */
  applyOp(operation: Op): void {
    const { op, path, data } = operation;
    if (op === 'set') {
      this.copy.set(path, deepCopy(data ?? null));
    } else if (op === 'update') {
      const present = this.copy.get(path);
      this.copy.set(path, present === undefined ? deepCopy(data ?? null) : mergeDoc(present, data));
    } else if (op === 'delete') {
      this.copy.delete(path);
    }
  }

  private receiveSnapshot(text: string): void {
    const all = parseMessage(text);
    if (all === undefined) return;
    this.copy.replace(isJsonObject(all) ? all : {});
    this.pending.snapshot();
    this.listeners.runAll();
  }

  private receiveOp(text: string): void {
    const op = parseMessage(text);
    if (!isJsonObject(op) || typeof op.path !== 'string' || typeof op.op !== 'string') return;
    const operation = op as unknown as Op;
    this.pending.streamed(operation);
    this.applyOp(operation);
    this.listeners.runAll();
  }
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

export function applyOp(operation: Op): void {
  pageLayer.applyOp(operation);
}
