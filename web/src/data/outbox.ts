// The outbox: every operation this browser makes is kept here (and on the
// device's disk, outboxStore.ts) before it is sent, and leaves only when the
// PC has answered it. Operations go to the PC one at a time in the order they
// were made; while the PC cannot be reached they wait, and are sent by
// themselves when it answers again. A refused one stays, with the PC's reason,
// until the person sends it again or discards it.
//
// Resending is always safe: each operation carries its own id, and the PC
// answers an id it has already applied without applying it again. So a reply
// lost on the way back, a tab closed mid-request or two tabs sending at once
// can never record a sale twice.
import { unavailable, type OpError } from './opError';
import type { OutboxStore, StoredOp } from './outboxStore';
import type { SendLease } from './sendLease';

export type Delivery =
  | { kind: 'ok' }
  /** The PC refused it: nothing was applied; sending it again as it is would be refused again. */
  | { kind: 'refused'; error: OpError }
  /** No answer, or a passing trouble of the PC: send it again later. */
  | { kind: 'retry'; error: OpError; unreachable: boolean };

/** What the data layer does with the device's view as operations come and go. */
export interface OutboxEvents {
  /** A waiting operation to lay over the view: made here or in another tab, loaded, or sent again. */
  laid(op: StoredOp): void;
  /**
   * The PC accepted it. `maybeHeld`: the copy may already hold it (it was sent
   * before the latest snapshot, or by another tab), so the stream may never
   * bring it again.
   */
  accepted(op: StoredOp, maybeHeld: boolean): void;
  /** Refused or discarded: off the view. */
  lifted(id: string): void;
}

/** Messages between the tabs of this browser. */
export type TabNote =
  | { type: 'added' | 'refused' | 'resent'; op: StoredOp }
  | { type: 'accepted' | 'discarded'; id: string };

export interface TabChannel {
  post(note: TabNote): void;
  onNote(listener: (note: TabNote) => void): void;
}

export interface OutboxDeps {
  store: OutboxStore | null;
  send(body: string, signal: AbortSignal): Promise<Delivery>;
  /** Whether the PC answers at all (a cheap request). */
  probe(signal: AbortSignal): Promise<boolean>;
  lease: SendLease;
  channel: TabChannel | null;
  events: OutboxEvents;
  now?: () => number;
}

export interface OutboxStatus {
  /** Waiting and refused operations, in sending order. */
  readonly ops: readonly StoredOp[];
  /** False while the PC does not answer. */
  readonly reachable: boolean;
}

interface Entry {
  op: StoredOp;
  /** On the device's disk (or given up trying): it may be sent. */
  kept: boolean;
  sent: boolean;
  maybeHeld: boolean;
}

/** Waits between tries while the PC does not answer: short, so a returning link is noticed soon. */
const RETRY_MS = [500, 1000, 2000];
const PROBE_TIMEOUT_MS = 2500;
const TICK_MS = 1000;
/** A request in flight this long when the PC shows signs of life again is given up and sent again. */
const STALE_MS = 1500;

export function sendTimeoutMs(body: string): number {
  return 8000 + Math.ceil(body.length / 100);
}

export class Outbox {
  private entries: Entry[] = [];
  private reachable = true;
  private running = false;
  private wake: (() => void) | undefined;
  private inFlight: { entry: Entry; since: number; controller: AbortController; stale?: boolean } | undefined;
  private timer: ReturnType<typeof setInterval> | undefined;
  private readonly watchers = new Set<() => void>();
  private current: OutboxStatus = { ops: [], reachable: true };
  private readonly now: () => number;

  constructor(private readonly deps: OutboxDeps) {
    this.now = deps.now ?? Date.now;
    deps.channel?.onNote((note) => this.hear(note));
  }

  /** Takes in what earlier pages left unsent and starts sending. */
  async start(): Promise<void> {
    this.timer ??= setInterval(() => this.tick(), TICK_MS);
    let stored: StoredOp[] = [];
    try {
      stored = (await this.deps.store?.load()) ?? [];
    } catch (err) {
      console.error('envíos pendientes ilegibles:', err);
    }
    for (const op of stored.sort(bySeq)) {
      if (this.find(op.id)) continue;
      // Sent, perhaps, by a page that is gone: the PC may hold it already.
      this.insert({ op, kept: true, sent: true, maybeHeld: true });
      if (op.state === 'waiting') this.deps.events.laid(op);
    }
    this.changed();
    this.kick();
  }

  stop(): void {
    clearInterval(this.timer);
    this.timer = undefined;
    this.inFlight?.controller.abort();
    this.deps.lease.release();
  }

  status(): OutboxStatus {
    return this.current;
  }

  subscribe(watcher: () => void): () => void {
    this.watchers.add(watcher);
    return () => this.watchers.delete(watcher);
  }

  /** Resolves once nothing waits to be sent, or the PC does not answer. */
  settled(): Promise<void> {
    const quiet = () => !this.reachable || !this.entries.some((e) => e.op.state === 'waiting');
    if (quiet()) return Promise.resolve();
    return new Promise((resolve) => {
      const stop = this.subscribe(() => {
        if (!quiet()) return;
        stop();
        resolve();
      });
    });
  }

  /** The operation being sent now, if any. */
  sending(): StoredOp | undefined {
    return this.inFlight?.entry.op;
  }

  /**
   * Keeps a new operation and sends it when its turn comes. It is laid over
   * the view at once; the promise resolves once it is on the device's disk.
   */
  async add(op: StoredOp): Promise<void> {
    const entry: Entry = { op, kept: false, sent: false, maybeHeld: false };
    this.insert(entry);
    this.deps.events.laid(op);
    this.changed();
    await this.keep(op);
    entry.kept = true;
    this.deps.channel?.post({ type: 'added', op });
    this.kick();
  }

  /** Sends a refused operation again, as it was. */
  resend(id: string): void {
    const entry = this.find(id);
    if (!entry || entry.op.state !== 'refused') return;
    entry.op = { ...entry.op, state: 'waiting', error: undefined };
    this.deps.events.laid(entry.op);
    this.changed();
    void this.keep(entry.op);
    this.deps.channel?.post({ type: 'resent', op: entry.op });
    this.kick();
  }

  /** Drops a refused operation for good: it is never sent. */
  discard(id: string): void {
    const entry = this.find(id);
    if (!entry || entry.op.state !== 'refused') return;
    this.remove(entry);
    this.deps.events.lifted(id);
    this.changed();
    void this.forget(id);
    this.deps.channel?.post({ type: 'discarded', id });
  }

  /**
   * A new snapshot came: the PC answers again, and what was sent before it
   * may already be in it.
   */
  snapshot(): void {
    for (const e of this.entries) if (e.sent) e.maybeHeld = true;
    this.setReachable(true);
    const f = this.inFlight;
    if (f && this.now() - f.since > STALE_MS) {
      f.stale = true;
      f.controller.abort();
    }
    this.kick();
  }

  /** The PC could not be reached (the change stream broke). */
  unreachable(): void {
    this.setReachable(false);
  }

  /** Wakes the sender: a new operation, the network back, a new snapshot. */
  kick(): void {
    const wake = this.wake;
    this.wake = undefined;
    wake?.();
    if (!this.running) void this.run();
  }

  private async run(): Promise<void> {
    this.running = true;
    let failures = 0;
    try {
      for (;;) {
        const next = this.entries.find((e) => e.kept && e.op.state === 'waiting');
        if (!next || !this.deps.lease.claim()) break;
        if (!this.reachable && !(await this.probe())) {
          await this.pause(RETRY_MS[Math.min(failures++, RETRY_MS.length - 1)] as number);
          continue;
        }
        const controller = new AbortController();
        const timeout = setTimeout(() => controller.abort(), sendTimeoutMs(next.op.body));
        const flight = { entry: next, since: this.now(), controller, stale: false };
        this.inFlight = flight;
        next.sent = true;
        let result: Delivery;
        try {
          result = await this.deps.send(next.op.body, controller.signal);
        } catch {
          result = { kind: 'retry', error: unavailable(), unreachable: true };
        } finally {
          clearTimeout(timeout);
          this.inFlight = undefined;
        }
        if (result.kind === 'retry') {
          // Given up because the PC showed signs of life: straight again.
          if (flight.stale) continue;
          this.setReachable(!result.unreachable);
          await this.pause(RETRY_MS[Math.min(failures++, RETRY_MS.length - 1)] as number);
          continue;
        }
        failures = 0;
        this.setReachable(true);
        if (!this.entries.includes(next)) continue;
        if (result.kind === 'ok') this.accepted(next);
        else this.refused(next, result.error);
      }
    } finally {
      this.running = false;
      if (!this.entries.some((e) => e.op.state === 'waiting')) this.deps.lease.release();
    }
  }

  private async probe(): Promise<boolean> {
    const controller = new AbortController();
    const timeout = setTimeout(() => controller.abort(), PROBE_TIMEOUT_MS);
    try {
      return await this.deps.probe(controller.signal);
    } catch {
      return false;
    } finally {
      clearTimeout(timeout);
    }
  }

  private accepted(entry: Entry): void {
    this.remove(entry);
    this.deps.events.accepted(entry.op, entry.maybeHeld);
    this.changed();
    void this.forget(entry.op.id);
    this.deps.channel?.post({ type: 'accepted', id: entry.op.id });
  }

  private refused(entry: Entry, error: OpError): void {
    const shown = error.code === 'failed_precondition' && entry.op.conditionMessage ? { ...error, message: entry.op.conditionMessage } : error;
    entry.op = { ...entry.op, state: 'refused', error: shown };
    this.deps.events.lifted(entry.op.id);
    this.changed();
    void this.keep(entry.op);
    this.deps.channel?.post({ type: 'refused', op: entry.op });
  }

  /** Another tab's news. */
  private hear(note: TabNote): void {
    if (note.type === 'added') {
      if (this.find(note.op.id)) return;
      this.insert({ op: note.op, kept: true, sent: false, maybeHeld: false });
      this.deps.events.laid(note.op);
    } else if (note.type === 'accepted' || note.type === 'discarded') {
      const entry = this.find(note.id);
      if (!entry) return;
      this.remove(entry);
      if (note.type === 'accepted' && entry.op.state === 'waiting') this.deps.events.accepted(entry.op, true);
      else this.deps.events.lifted(note.id);
    } else if (note.type === 'refused' || note.type === 'resent') {
      const entry = this.find(note.op.id);
      if (!entry) this.insert({ op: note.op, kept: true, sent: true, maybeHeld: true }); // made while this tab was starting
      else entry.op = note.op;
      if (note.type === 'refused') this.deps.events.lifted(note.op.id);
      else this.deps.events.laid(note.op);
    }
    this.changed();
    this.kick();
  }

  private pause(ms: number): Promise<void> {
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        this.wake = undefined;
        resolve();
      }, ms);
      this.wake = () => {
        clearTimeout(timer);
        resolve();
      };
    });
  }

  private tick(): void {
    if (this.running) {
      this.deps.lease.claim(); // still here: keep the turn
    } else if (this.entries.some((e) => e.kept && e.op.state === 'waiting')) {
      this.kick();
    }
  }

  private setReachable(reachable: boolean): void {
    if (this.reachable === reachable) return;
    this.reachable = reachable;
    this.changed();
  }

  private async keep(op: StoredOp): Promise<void> {
    try {
      await this.deps.store?.put(op);
    } catch (err) {
      // Sent all the same: better on the PC than nowhere.
      console.error('no se pudo guardar en el equipo:', err);
    }
  }

  private async forget(id: string): Promise<void> {
    try {
      await this.deps.store?.remove(id);
    } catch (err) {
      console.error('no se pudo borrar un envío:', err);
    }
  }

  private find(id: string): Entry | undefined {
    return this.entries.find((e) => e.op.id === id);
  }

  private insert(entry: Entry): void {
    const at = this.entries.findIndex((e) => bySeq(entry.op, e.op) < 0);
    if (at < 0) this.entries.push(entry);
    else this.entries.splice(at, 0, entry);
  }

  private remove(entry: Entry): void {
    this.entries = this.entries.filter((e) => e !== entry);
  }

  private changed(): void {
    this.current = { ops: this.entries.map((e) => e.op), reachable: this.reachable };
    for (const w of [...this.watchers]) w();
  }
}

function bySeq(a: StoredOp, b: StoredOp): number {
  return a.seq - b.seq || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);
}
