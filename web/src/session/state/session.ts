// The session: who is using this browser, the live records and what is
// derived from them, the tab's shift, the save status and the actions. A plain
// object with subscribe/getSnapshot, so React reads it through
// useSyncExternalStore and tests drive it without a browser.
import type { DataLayer } from '../../data/dataLayer';
import type { JsonValue } from '../../data/json';
import { makeActions, type Actions } from '../actions/act';
import type { ActionEnv } from '../actions/env';
import { Periods } from '../../reports/figures/periods';
import { rangeSource } from '../../reports/figures/rangeSource';
import { AccountIndex } from '../../money/accountIndex';
import { askPublicShop, askWhoami, NO_ACCESS, needsApproval, requestAccess, type AccessState, type PublicShop } from './access';
import { AppDataBuilder, type AppData } from './appData';
import { identify, type Ident } from './identity';
import { isAdministrator, personOf, phaseOf, type Me, type Phase } from './person';
import { listenSources, SOURCE_NAMES, type SourceName, type SourceValue } from './sources';
import { DayClock } from './dayClock';
import { browserStorage, readKey, STORAGE_KEYS, writeKey, type KeyValue } from './storage';
import { WriteQueue, type SyncStatus } from './writeQueue';
import { NO_PENDING, pendingView, unsentSalesOf, type PendingView } from './pendingList';

export interface SessionState {
  phase: Phase;
  data: AppData;
  me: Me | null;
  isAdmin: boolean;
  isOwner: boolean;
  ident: Ident | null;
  /** Whether this device may use the data, or must ask the owner first. */
  access: AccessState;
  /** The shop as the public catalog shows it, while the device waits for approval. */
  publicShop: PublicShop;
  /** What the server found wrong at start, for the owner (empty elsewhere). */
  serverNotices: string[];
  session: { shiftId: string | null };
  sync: SyncStatus;
  /** This device's operations not yet on the PC: waiting, or refused with the reason. */
  pending: PendingView;
  /** Sends a refused operation again. */
  resendPending: (id: string) => void;
  /** Drops a refused operation for good. */
  discardPending: (id: string) => void;
  act: Actions;
  /** Older records on demand: the documents of a collection for a range of days, kept live. */
  watchRange: WatchRange;
  /** The figures of any day or month and the records of any range of days (reports/figures). */
  periods: Periods;
  /** Each customer's account moves, filed as they change (money/accountIndex.ts). */
  accounts: AccountIndex;
  /** A customer's account moves older than those the device holds, newest first (at most `limit`). */
  olderMoves: OlderMoves;
  /** The shop's day now (2025-03-14): moves on at the shop's midnight and when the page is shown again. */
  today: string;
}

export type WatchRange = DataLayer['watchRange'];
export type OlderMoves = (customerId: string, limit: number) => Promise<Record<string, JsonValue>>;

export interface SessionDeps {
  layer: Pick<DataLayer, 'connectServer' | 'commit' | 'copy' | 'request' | 'listen'> &
    Partial<
      Pick<
        DataLayer,
        'onStreamRefused' | 'watchRange' | 'heldParts' | 'carried' | 'readOlder' | 'outboxStatus' | 'watchOutbox' | 'resendOp' | 'discardOp' | 'sent'
      >
    >;
  fetch?: typeof fetch;
  baseUrl?: string;
  /** Local storage (kept) and this tab's session storage; null when unusable. */
  local?: KeyValue | null;
  tab?: KeyValue | null;
  now?: () => Date;
  random?: () => number;
  /** How often a device waiting for the owner asks again (ms). */
  waitMs?: number;
  /** Starts the page again (a device whose access was removed). */
  reload?: () => void;
}

const NO_CONNECTION = 'No se pudo conectar';
const WAIT_MS = 2000;

export class Session {
  readonly act: Actions;
  readonly periods: Periods;
  readonly accounts: AccountIndex;
  private readonly deps: SessionDeps;
  private readonly local: KeyValue | null;
  private readonly tab: KeyValue | null;
  private readonly builder = new AppDataBuilder(() => this.accounts.debts());
  private readonly queue = new WriteQueue(() => this.publish());
  private readonly subscribers = new Set<() => void>();
  private readonly changed = new Set<SourceName>();
  private deriveQueued = false;
  private started: Promise<void> | undefined;
  private failed = false;
  private ident: Ident | null = null;
  private access: AccessState = NO_ACCESS;
  private publicShop: PublicShop = { shopName: '', logo: '' };
  private serverNotices: string[] = [];
  private connecting = false;
  private namedAfterApproval = false;
  private shiftId: string | null;
  private readonly clock: DayClock;
  private pending: PendingView = NO_PENDING;
  private state: SessionState;

  constructor(deps: SessionDeps) {
    this.deps = deps;
    this.local = deps.local === undefined ? browserStorage('local') : deps.local;
    this.tab = deps.tab === undefined ? browserStorage('session') : deps.tab;
    this.shiftId = readKey(this.tab, STORAGE_KEYS.shift) || null;
    this.act = makeActions(this.actionEnv());
    const layer = deps.layer;
    const { heldParts, watchRange } = layer;
    this.periods = new Periods(layer.copy, {
      listen: (run) => layer.listen(run),
      request: (route, body) => layer.request(route, body),
      // Days before the device's first copy come from the PC, by range.
      source:
        heldParts && watchRange
          ? rangeSource(() => heldParts.call(layer), watchRange.bind(layer))
          : undefined,
    });
    const carried = layer.carried?.bind(layer);
    this.accounts = new AccountIndex(layer.copy, carried);
    // A change of an older move the copy does not hold changes only a carried
    // sum: the debts are summed again as for a change of the moves.
    if (carried) {
      let seen = carried();
      layer.listen(() => {
        if (carried() === seen) return;
        seen = carried();
        this.markChanged('accountMoves');
      });
    }
    this.clock = new DayClock({
      now: deps.now ?? (() => new Date()),
      onChange: () => this.publish(),
      // "visibilitychange" bubbles from the document to the window.
      events: typeof window === 'undefined' ? null : window,
    });
    this.watchPending();
    this.state = this.compute(undefined);
  }

  /**
   * Follows the device's outbox. A refusal the PC sends back is shown like a
   * failed step (and stays listed until it is sent again or discarded).
   */
  private watchPending(): void {
    const layer = this.deps.layer;
    const { outboxStatus, watchOutbox } = layer;
    if (!outboxStatus || !watchOutbox) return;
    const read = () => {
      const before = new Set(this.pending.items.filter((i) => i.refused).map((i) => i.id));
      this.pending = pendingView(outboxStatus.call(layer), this.pending);
      const fresh = outboxStatus.call(layer).ops.filter((op) => op.state === 'refused' && !before.has(op.id));
      for (const op of fresh) {
        this.queue.report(`No se pudo guardar: ${op.error?.message || op.error?.code || 'la PC lo rechazó'}`);
        if (op.error?.code === 'not_approved') void this.checkStillAllowed();
      }
    };
    read();
    watchOutbox.call(layer, () => {
      read();
      if (this.state) this.publish();
    });
  }

  private readonly resendPending = (id: string): void => this.deps.layer.resendOp?.(id);
  private readonly discardPending = (id: string): void => this.deps.layer.discardOp?.(id);

  /** Finds out who this is, connects and starts the live sources. Runs once. */
  start(): Promise<void> {
    this.started ??= this.run();
    return this.started;
  }

  subscribe = (listener: () => void): (() => void) => {
    this.subscribers.add(listener);
    return () => {
      this.subscribers.delete(listener);
    };
  };

  getSnapshot = (): SessionState => this.state;

  /** Resolves once every write queued so far is over and sent (or the PC does not answer). */
  async idle(): Promise<void> {
    await this.queue.idle();
    await this.deps.layer.sent?.();
  }

  private actionEnv(): ActionEnv {
    const layer = this.deps.layer;
    return {
      uid: () => this.ident?.uid ?? '',
      data: () => this.builder.data,
      me: () => this.state.me,
      isAdmin: () => this.state.isAdmin,
      shiftId: () => this.shiftId,
      setShiftId: (id) => this.setShift(id),
      copy: layer.copy,
      commit: async (ops, options) => {
        try {
          await layer.commit(ops, options);
        } catch (err) {
          if ((err as { code?: unknown } | null)?.code === 'not_approved') void this.checkStillAllowed();
          throw err;
        }
      },
      request: (route, body) => layer.request(route, body),
      hasMoves: (customerId) => this.accounts.hasMoves(customerId),
      unsentSales: (period) => unsentSalesOf(this.pending, period),
      requestAccess: (name) => void this.askOwner(name),
      enqueue: (step) => void this.queue.enqueue(step),
      dismissError: () => this.queue.dismissError(),
      now: this.deps.now ?? (() => new Date()),
      random: this.deps.random ?? Math.random,
      issued: new Set(),
    };
  }

  private fetchFn(): typeof fetch {
    return this.deps.fetch ?? ((input, init) => globalThis.fetch(input, init));
  }

  private async run(): Promise<void> {
    this.clock.start();
    const who = await askWhoami(this.fetchFn(), this.deps.baseUrl);
    this.ident = identify(who.isOwner, this.local, this.deps.random, undefined, who.access.uid);
    this.access = who.access;
    this.serverNotices = who.notices;
    this.publish();
    if (this.access.status === 'pending') this.waitForOwner();
    if (!needsApproval(this.access)) {
      await this.connect();
      return;
    }
    this.publicShop = await askPublicShop(this.fetchFn(), this.deps.baseUrl);
    this.publish();
  }

  private async connect(): Promise<void> {
    if (this.connecting) return;
    this.connecting = true;
    // A refused stream means the owner removed this device: back to asking.
    this.deps.layer.onStreamRefused?.(() => void this.checkStillAllowed());
    try {
      const store = await this.deps.layer.connectServer();
      listenSources(store, (name, value) => this.receive(name, value));
    } catch (err) {
      this.failed = true;
      const message = (err as { message?: unknown } | null)?.message;
      this.queue.report(typeof message === 'string' && message !== '' ? message : NO_CONNECTION);
    }
  }

  /** A device asks the owner's approval under the person's name. */
  private async askOwner(name: string): Promise<void> {
    const answer = await requestAccess(this.fetchFn(), this.deps.baseUrl ?? '', name, this.ident?.uid ?? '');
    this.access = answer.error ? { ...this.access, error: answer.error } : answer;
    this.publish();
    if (answer.status === 'pending') this.waitForOwner();
    if (answer.status === 'approved') await this.connect();
  }

  /** While the owner has not answered, asks again every few seconds. */
  private waitForOwner(): void {
    setTimeout(async () => {
      if (this.access.status !== 'pending') return;
      const who = await askWhoami(this.fetchFn(), this.deps.baseUrl);
      if (this.access.status !== 'pending') return; // asked again meanwhile
      const status = who.access.status;
      if (status === 'unknown' || status === 'pending') {
        if (status === 'pending' && who.access.code !== this.access.code) {
          this.access = who.access;
          this.publish();
        }
        this.waitForOwner();
        return;
      }
      this.access = status === 'none' ? { ...NO_ACCESS, status, name: this.access.name, refused: true } : who.access;
      this.publish();
      if (status === 'approved') await this.connect();
    }, this.deps.waitMs ?? WAIT_MS);
  }

  /** After a refusal of the server: a device no longer approved starts over at the approval screen. */
  private async checkStillAllowed(): Promise<void> {
    if (this.ident?.isOwner) return;
    const who = await askWhoami(this.fetchFn(), this.deps.baseUrl);
    if (!needsApproval(who.access)) return;
    (this.deps.reload ?? (() => globalThis.location.reload()))();
  }

  private receive(name: SourceName, value: SourceValue): void {
    if (this.builder.receive(name, value)) this.markChanged(name);
  }

  private markChanged(name: SourceName): void {
    this.changed.add(name);
    // One change runs every listener in the same turn: derive once, after all of them.
    if (this.deriveQueued) return;
    this.deriveQueued = true;
    queueMicrotask(() => {
      this.deriveQueued = false;
      this.builder.rebuild(this.changed);
      this.changed.clear();
      this.publish();
      this.nameAfterApproval();
    });
  }

  // The owner approved this device under the name it asked with: that is the
  // person's name, so the device goes straight to "Iniciar turno".
  private nameAfterApproval(): void {
    const s = this.state;
    if (this.namedAfterApproval || this.access.status !== 'approved' || !this.access.name) return;
    if (s.phase !== 'name') return;
    this.namedAfterApproval = true;
    this.act.saveName(this.access.name);
  }

  private setShift(id: string | null): void {
    this.shiftId = id;
    writeKey(this.tab, STORAGE_KEYS.shift, id);
    this.publish();
  }

  private compute(prev: SessionState | undefined): SessionState {
    const data = this.builder.data;
    const ident = this.ident;
    const isOwner = ident?.isOwner ?? false;
    const isAdmin = ident !== null && isAdministrator(ident.uid, isOwner, data.admins);
    const me = ident ? personOf(ident.uid, data.staff, isAdmin) : null;
    const ready = this.builder.delivered === SOURCE_NAMES.length;
    const approval = !isOwner && needsApproval(this.access);
    return {
      phase: phaseOf({ approval, failed: this.failed, ready, known: me !== null, shiftId: this.shiftId }),
      data,
      // Unchanged parts keep their identity, so screens that depend on them need not redraw.
      me: prev?.me && me && sameMe(prev.me, me) ? prev.me : me,
      isAdmin,
      isOwner,
      ident,
      access: this.access,
      publicShop: this.publicShop,
      serverNotices: this.serverNotices,
      session: prev && prev.session.shiftId === this.shiftId ? prev.session : { shiftId: this.shiftId },
      sync: this.queue.sync,
      pending: this.pending,
      resendPending: this.resendPending,
      discardPending: this.discardPending,
      act: this.act,
      watchRange: this.watchRange,
      periods: this.periods,
      accounts: this.accounts,
      olderMoves: this.olderMoves,
      today: this.clock.today,
    };
  }

  private readonly olderMoves: OlderMoves = async (customerId, limit) => {
    const layer = this.deps.layer;
    const since = layer.heldParts?.().accountMoves?.since;
    if (!layer.readOlder || !since) return {};
    return layer.readOlder('accountMoves', since, limit, customerId);
  };

  private readonly watchRange: WatchRange = (collection, from, to, listener) => {
    const layer = this.deps.layer;
    if (layer.watchRange) return layer.watchRange(collection, from, to, listener);
    listener({ docs: null, error: { code: 'unavailable', message: 'Sin registros anteriores' } });
    return () => {};
  };

  private publish(): void {
    this.state = this.compute(this.state);
    for (const listener of [...this.subscribers]) listener();
  }
}

function sameMe(a: Me, b: Me): boolean {
  return a.id === b.id && a.name === b.name && a.role === b.role;
}
