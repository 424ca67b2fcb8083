// The session: who is using this browser, the live records and what is
// derived from them, the tab's shift, the save status and the actions. A plain
// object with subscribe/getSnapshot, so React reads it through
// useSyncExternalStore and tests drive it without a browser.
import type { DataLayer } from '../../data/dataLayer';
import { makeActions, type Actions } from '../actions/act';
import type { ActionEnv } from '../actions/env';
import { AppDataBuilder, type AppData } from './appData';
import { askIsOwner, identify, type Ident } from './identity';
import { isAdministrator, personOf, phaseOf, type Me, type Phase } from './person';
import { listenSources, SOURCE_NAMES, type SourceName, type SourceValue } from './sources';
import { browserStorage, readKey, STORAGE_KEYS, writeKey, type KeyValue } from './storage';
import { WriteQueue, type SyncStatus } from './writeQueue';

export interface SessionState {
  phase: Phase;
  data: AppData;
  me: Me | null;
  isAdmin: boolean;
  isOwner: boolean;
  ident: Ident | null;
  session: { shiftId: string | null };
  sync: SyncStatus;
  act: Actions;
}

export interface SessionDeps {
  layer: Pick<DataLayer, 'connectServer' | 'commit' | 'copy'>;
  fetch?: typeof fetch;
  baseUrl?: string;
  /** Local storage (kept) and this tab's session storage; null when unusable. */
  local?: KeyValue | null;
  tab?: KeyValue | null;
  now?: () => Date;
  random?: () => number;
}

const NO_CONNECTION = 'No se pudo conectar';

export class Session {
  readonly act: Actions;
  private readonly deps: SessionDeps;
  private readonly local: KeyValue | null;
  private readonly tab: KeyValue | null;
  private readonly builder = new AppDataBuilder();
  private readonly queue = new WriteQueue(() => this.publish());
  private readonly subscribers = new Set<() => void>();
  private readonly changed = new Set<SourceName>();
  private deriveQueued = false;
  private started: Promise<void> | undefined;
  private failed = false;
  private ident: Ident | null = null;
  private shiftId: string | null;
  private state: SessionState;

  constructor(deps: SessionDeps) {
    this.deps = deps;
    this.local = deps.local === undefined ? browserStorage('local') : deps.local;
    this.tab = deps.tab === undefined ? browserStorage('session') : deps.tab;
    this.shiftId = readKey(this.tab, STORAGE_KEYS.shift) || null;
    this.act = makeActions(this.actionEnv());
    this.state = this.compute(undefined);
  }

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

  /** Resolves once every write queued so far is over. */
  idle(): Promise<void> {
    return this.queue.idle();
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
      commit: (ops) => layer.commit(ops),
      enqueue: (step) => void this.queue.enqueue(step),
      dismissError: () => this.queue.dismissError(),
      now: this.deps.now ?? (() => new Date()),
      random: this.deps.random ?? Math.random,
      issued: new Set(),
    };
  }

  private async run(): Promise<void> {
    const fetchFn = this.deps.fetch ?? ((input, init) => globalThis.fetch(input, init));
    const isOwner = await askIsOwner(fetchFn, this.deps.baseUrl);
    this.ident = identify(isOwner, this.local, this.deps.random);
    this.publish();
    try {
      const store = await this.deps.layer.connectServer();
      listenSources(store, (name, value) => this.receive(name, value));
    } catch (err) {
      this.failed = true;
      const message = (err as { message?: unknown } | null)?.message;
      this.queue.report(typeof message === 'string' && message !== '' ? message : NO_CONNECTION);
    }
  }

  private receive(name: SourceName, value: SourceValue): void {
    if (!this.builder.receive(name, value)) return;
    this.changed.add(name);
    // One change runs every listener in the same turn: derive once, after all of them.
    if (this.deriveQueued) return;
    this.deriveQueued = true;
    queueMicrotask(() => {
      this.deriveQueued = false;
      this.builder.rebuild(this.changed);
      this.changed.clear();
      this.publish();
    });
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
    return {
      phase: phaseOf({ failed: this.failed, ready, known: me !== null, shiftId: this.shiftId }),
      data,
      // Unchanged parts keep their identity, so screens that depend on them need not redraw.
      me: prev?.me && me && sameMe(prev.me, me) ? prev.me : me,
      isAdmin,
      isOwner,
      ident,
      session: prev && prev.session.shiftId === this.shiftId ? prev.session : { shiftId: this.shiftId },
      sync: this.queue.sync,
      act: this.act,
    };
  }

  private publish(): void {
    this.state = this.compute(this.state);
    for (const listener of [...this.subscribers]) listener();
  }
}

function sameMe(a: Me, b: Me): boolean {
  return a.id === b.id && a.name === b.name && a.role === b.role;
}
