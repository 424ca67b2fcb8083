// The page's outbox parts: IndexedDB for keeping, a lease in local storage for
// whose turn it is to send, and a broadcast channel for the other tabs' news.
import type { DataLayerOptions } from './dataLayer';
import { makeOpId } from './opId';
import type { TabChannel, TabNote } from './outbox';
import { indexedOutboxStore, MemoryOutboxStore } from './outboxStore';
import { storageLease } from './sendLease';

const CHANNEL = 'norvi-envios';

function tabChannel(): TabChannel | null {
  if (typeof BroadcastChannel === 'undefined') return null;
  const channel = new BroadcastChannel(CHANNEL);
  return {
    post: (note) => channel.postMessage(note),
    onNote: (listener) => {
      channel.onmessage = (ev: MessageEvent<TabNote>) => listener(ev.data);
    },
  };
}

function localStorageOrNull(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null; // storage turned off
  }
}

export function pageOutbox(): Pick<DataLayerOptions, 'outboxStore' | 'lease' | 'tabs'> {
  if (typeof window === 'undefined') return {};
  const lease = storageLease(localStorageOrNull(), makeOpId());
  // A page going away hands the turn on at once (a reload need not wait for the lease to run out).
  window.addEventListener('pagehide', () => lease.release());
  return { outboxStore: indexedOutboxStore() ?? new MemoryOutboxStore(), lease, tabs: tabChannel() };
}
