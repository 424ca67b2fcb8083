// The owner's live view of the device lists: one poll per tab, every two
// seconds while some screen shows them, answered with 304 while nothing
// changed (the server's ETag). A poll rather than an event on the change
// stream: the stream's format and loop stay those of the documents, and the
// PC's browser opens no second long-lived connection per tab.
import { useSyncExternalStore } from 'react';
import { readLists, type DeviceLists } from './deviceApi';

export const POLL_MS = 2000;

export class DeviceWatch {
  private lists: DeviceLists | null = null;
  private etag = '';
  private timer: ReturnType<typeof setTimeout> | undefined;
  private readonly listeners = new Set<() => void>();

  constructor(
    private readonly fetchFn: typeof fetch = (input, init) => globalThis.fetch(input, init),
    private readonly everyMs = POLL_MS,
  ) {}

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    if (this.listeners.size === 1) void this.poll();
    return () => {
      this.listeners.delete(listener);
      if (this.listeners.size === 0) clearTimeout(this.timer);
    };
  };

  getSnapshot = (): DeviceLists | null => this.lists;

  /** Asks at once (after an answer of the owner), then keeps the rhythm. */
  refresh(): Promise<void> {
    return this.poll();
  }

  private async poll(): Promise<void> {
    clearTimeout(this.timer);
    try {
      const headers: Record<string, string> = this.etag ? { 'If-None-Match': this.etag } : {};
      const res = await this.fetchFn('/api/devices', { cache: 'no-store', headers });
      if (res.status === 200) {
        this.etag = res.headers.get('ETag') ?? '';
        this.lists = readLists(await res.json());
        for (const listener of [...this.listeners]) listener();
      }
    } catch {
      // the PC's own server did not answer: the last lists stay
    }
    if (this.listeners.size > 0) this.timer = setTimeout(() => void this.poll(), this.everyMs);
  }
}

const pageWatch = new DeviceWatch();

/** The device lists, live; null until the first answer. Only for the PC's own browser. */
export function useDeviceLists(watch: DeviceWatch = pageWatch): DeviceLists | null {
  return useSyncExternalStore(watch.subscribe, watch.getSnapshot);
}

export function refreshDevices(watch: DeviceWatch = pageWatch): Promise<void> {
  return watch.refresh();
}
