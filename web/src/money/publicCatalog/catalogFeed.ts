// Follows the public catalog route live. The route answers a revalidation
// with 304 while nothing changed (its ETag), so asking every few seconds
// costs a few hundred bytes; a page in the background stops asking and asks
// again as soon as it is seen. Nothing here needs a session or the change
// stream, which a customer's phone may not open.
import { catalogReader, readCatalogRoughly, readCatalogStart, settleOrder, type CatalogReader, type PublicCatalogData, type RoughCatalog } from './catalogData';
import { whenIdle, type IdleWork } from './whenIdle';

export const POLL_MS = 3000;
/**
 * Products read at a time after a first answer read in part, again while the
 * idle moment lasts: a slow phone's tap waits for no more than a slice.
 */
const SLICE = 100;
const ROUTE = '/api/catalog';

export interface FeedDeps {
  fetch?: typeof fetch;
  everyMs?: number;
  /** Whether the page is seen (document.visibilityState); asked before each poll. */
  visible?: () => boolean;
  /** Runs work that may wait until the first answer is drawn (whenIdle). */
  later?: (work: IdleWork) => void;
  /** How many products the first drawing shows: of a long first answer, only those are read before it (readCatalogStart). */
  first?: number;
}

/** An answer of the route, read: its ETag and its body. */
export interface CatalogAnswer {
  etag: string;
  body: unknown;
}

declare global {
  interface Window {
    /** The first answer, asked for and read by the page before this script loaded (index.html); null when it failed. */
    __catalogFirst?: Promise<CatalogAnswer | null>;
    /** The same answer, once it is read. */
    __catalogAnswer?: CatalogAnswer;
  }
}

/** The answer the page asked for early, once, as soon as it is here; null when there is none (or it failed). */
async function takeEarlyAnswer(): Promise<CatalogAnswer | null> {
  if (typeof window === 'undefined' || !window.__catalogFirst) return null;
  const early = window.__catalogFirst;
  window.__catalogFirst = undefined;
  window.__catalogAnswer = undefined;
  return early;
}

/** The early answer, once, when it is read already; else undefined. */
function takeReadAnswer(): CatalogAnswer | undefined {
  if (typeof window === 'undefined' || !window.__catalogAnswer) return undefined;
  const answer = window.__catalogAnswer;
  window.__catalogFirst = undefined;
  window.__catalogAnswer = undefined;
  return answer;
}

export class CatalogFeed {
  private data: PublicCatalogData | null = null;
  private etag = '';
  private timer: ReturnType<typeof setTimeout> | undefined;
  private running = false;
  private inFlight = false;
  private readonly listeners = new Set<() => void>();
  private readonly fetchFn: typeof fetch;
  private readonly everyMs: number;
  private readonly visible: () => boolean;
  private readonly later: (work: IdleWork) => void;
  /** Whether the collator has ordered a list yet (see settle). */
  private settled = false;
  private readonly first: number | undefined;
  /** The rest of a first answer read in part, being read. */
  private rest: CatalogReader | null = null;

  constructor(deps: FeedDeps = {}) {
    this.fetchFn = deps.fetch ?? ((input, init) => globalThis.fetch(input, init));
    this.everyMs = deps.everyMs ?? POLL_MS;
    this.visible = deps.visible ?? (() => typeof document === 'undefined' || document.visibilityState !== 'hidden');
    this.later = deps.later ?? whenIdle;
    this.first = deps.first;
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  /** The catalog as last read; null until the route first answers. */
  getSnapshot = (): PublicCatalogData | null => this.data;

  /** Starts following; with the early answer read already, the catalog is there when this returns. */
  start(): void {
    if (this.running) return;
    this.running = true;
    const answer = takeReadAnswer();
    if (answer) {
      this.accept(answer);
      this.timer = setTimeout(() => this.next(), this.everyMs);
    } else void this.poll();
  }

  stop(): void {
    this.running = false;
    clearTimeout(this.timer);
  }

  /** Asks now (the page came back to view), unless a request is under way. */
  refresh(): void {
    if (!this.running || this.inFlight) return;
    clearTimeout(this.timer);
    void this.poll();
  }

  /** One request; a failure keeps what was shown and tries again later. */
  async poll(): Promise<void> {
    this.inFlight = true;
    try {
      const early = await takeEarlyAnswer();
      if (early) this.accept(early);
      else {
        // "no-cache" revalidates with the stored ETag: an unchanged catalog comes back as 304, read from the cache.
        const res = await this.fetchFn(ROUTE, { cache: 'no-cache', headers: { Accept: 'application/json' } });
        const etag = res.headers.get('ETag') ?? '';
        if (res.ok && (this.data === null || etag === '' || etag !== this.etag)) this.accept({ etag, body: await res.json() });
      }
    } catch {
      // No connection for now: the next round asks again.
    } finally {
      this.inFlight = false;
      // Until the first answer, sooner: the customer is looking at "Cargando el catálogo…".
      const wait = this.data === null ? Math.min(this.everyMs, 1000) : this.everyMs;
      if (this.running) this.timer = setTimeout(() => this.next(), wait);
    }
  }

  /** Reads the rest of a first answer read in part, now: a search or a category needs every product. */
  readAll(): void {
    const rest = this.rest;
    this.rest = null;
    if (rest && rest.step(Infinity)) this.take(rest.result());
  }

  private readSome(msLeft: () => number = () => 0): void {
    const rest = this.rest;
    if (!rest) return;
    let done = rest.step(SLICE);
    while (!done && msLeft() > 10) done = rest.step(SLICE);
    if (done) this.readAll();
    else this.later((left) => this.readSome(left));
  }

  private accept({ etag, body }: CatalogAnswer): void {
    this.etag = etag;
    this.rest = null;
    const start = this.data === null && this.first !== undefined ? readCatalogStart(body, this.first) : null;
    if (!start) return this.take(readCatalogRoughly(body));
    // The first screenful now, the rest in slices once it is drawn.
    this.data = start;
    this.rest = catalogReader(body);
    this.later((left) => this.readSome(left));
    this.listeners.forEach((l) => l());
  }

  private take(read: RoughCatalog): void {
    // A list whose order the keys cannot vouch for is shown nearly in order
    // at once the first time; the collator's order, which costs a slow phone
    // its creation, follows (settle).
    const settled = read.exact || !this.settled ? null : settleOrder(read.data.products);
    if (!read.exact && !this.settled) this.later(() => this.settle());
    this.data = settled ? { ...read.data, products: settled } : read.data;
    this.listeners.forEach((l) => l());
  }

  /** Puts the shown list in the collator's order; listeners hear of it only when that moved something. */
  private settle(): void {
    this.settled = true;
    const products = this.data && settleOrder(this.data.products);
    if (!this.data || !products) return;
    this.data = { ...this.data, products };
    this.listeners.forEach((l) => l());
  }

  private next(): void {
    if (!this.running) return;
    if (this.visible()) void this.poll();
    else this.timer = setTimeout(() => this.next(), this.everyMs);
  }
}
