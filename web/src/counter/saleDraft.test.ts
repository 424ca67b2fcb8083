import { describe, expect, it } from 'vitest';
import { memoryStorage, STORAGE_KEYS } from '../session/state/storage';
import { productLine, type Cart } from './cart';
import { manualLine, MANUAL_START } from './manualLine';
import { PAYMENT_START, type PaymentState } from './payment';
import { DRAFT_MAX_AGE_MS, keepDraft, readDraft, releaseDraft, takeDraft, tabIdOf, type DraftPlaces } from './saleDraft';
import { catalog } from './testCatalog';

const cart: Cart = [{ ...productLine(catalog[0]!), qty: 2 }, manualLine({ ...MANUAL_START, price: '500', qty: '1,5' }, 'm1')];
const transfer: PaymentState = { ...PAYMENT_START, mode: 'transferencia' };

/** One device: its local storage, and a tab (session storage) per name. */
function device() {
  const local = memoryStorage();
  let clock = 1_000_000;
  let ids = 0;
  const tabs = new Map<string, DraftPlaces>();
  const tab = (name: string): DraftPlaces => {
    if (!tabs.has(name)) tabs.set(name, { local, tab: memoryStorage(), now: () => clock, newTabId: () => `t${++ids}` });
    return tabs.get(name)!;
  };
  return { local, tab, later: (ms: number) => (clock += ms) };
}

describe('the sale in progress of a tab', () => {
  it('comes back after a reload with its cart and payment, and a charged (emptied) sale does not', () => {
    const d = device();
    const a = d.tab('a');
    const id = tabIdOf(a);
    keepDraft(a, id, 'owner', cart, transfer);
    releaseDraft(a, id); // the reload's page hide
    expect(tabIdOf(a)).toBe(id);
    expect(takeDraft(a, id, 'owner')).toMatchObject({ cart, pay: transfer, released: false });

    keepDraft(a, id, 'owner', [], PAYMENT_START); // charged
    releaseDraft(a, id);
    expect(takeDraft(a, id, 'owner')).toBeNull();
  });

  it('is kept apart per counter: the catalog counter’s sale never shows on the fast counter, nor the other way', () => {
    const d = device();
    const caja = d.tab('a');
    const id = tabIdOf(caja);
    const vender: DraftPlaces = { ...caja, prefix: STORAGE_KEYS.catalogDraftPrefix };
    keepDraft(vender, id, 'owner', cart, PAYMENT_START);
    releaseDraft(vender, id);
    expect(takeDraft(caja, id, 'owner')).toBeNull();
    expect(takeDraft(vender, id, 'owner')).toMatchObject({ cart });
    keepDraft(caja, id, 'owner', [], PAYMENT_START); // the fast counter's empty sale leaves the other alone
    expect(takeDraft(vender, id, 'owner')).toMatchObject({ cart });
  });

  it('is never taken by another tab while its own is open', () => {
    const d = device();
    const a = d.tab('a');
    keepDraft(a, tabIdOf(a), 'owner', cart, transfer);
    const b = d.tab('b');
    expect(takeDraft(b, tabIdOf(b), 'owner')).toBeNull();
  });

  it('moves to the next tab after its page went away, and the old tab, restored, finds nothing', () => {
    const d = device();
    const a = d.tab('a');
    const aId = tabIdOf(a);
    keepDraft(a, aId, 'owner', cart, transfer);
    releaseDraft(a, aId); // the browser closed
    const b = d.tab('b');
    const bId = tabIdOf(b);
    expect(bId).not.toBe(aId);
    expect(takeDraft(b, bId, 'owner')?.cart).toEqual(cart);
    keepDraft(b, bId, 'owner', [], PAYMENT_START); // charged in the new tab
    expect(takeDraft(a, aId, 'owner')).toBeNull();
    expect(takeDraft(d.tab('c'), tabIdOf(d.tab('c')), 'owner')).toBeNull();
  });

  it('takes the newest released sale of the same person only', () => {
    const d = device();
    const [a, b, c] = [d.tab('a'), d.tab('b'), d.tab('c')];
    keepDraft(a, tabIdOf(a), 'owner', cart.slice(0, 1), PAYMENT_START);
    releaseDraft(a, tabIdOf(a));
    d.later(1000);
    keepDraft(b, tabIdOf(b), 'owner', cart.slice(1), PAYMENT_START);
    releaseDraft(b, tabIdOf(b));
    keepDraft(c, tabIdOf(c), 'dev-otra', cart, PAYMENT_START);
    releaseDraft(c, tabIdOf(c));
    const fresh = d.tab('d');
    expect(takeDraft(fresh, tabIdOf(fresh), 'owner')?.cart).toEqual(cart.slice(1));
  });

  it('drops a sale left for more than a day', () => {
    const d = device();
    const a = d.tab('a');
    keepDraft(a, tabIdOf(a), 'owner', cart, transfer);
    d.later(DRAFT_MAX_AGE_MS + 1);
    expect(takeDraft(a, tabIdOf(a), 'owner')).toBeNull();
    expect(d.local.length).toBe(0);
  });

  it.each<[string, unknown]>([
    ['not JSON', '{'],
    ['no cart', { uid: 'owner' }],
    ['an empty cart', { uid: 'owner', cart: [] }],
    ['a line with a negative price', { uid: 'owner', cart: [{ ...cart[0], price: -1 }] }],
    ['a line of zero units', { uid: 'owner', cart: [{ ...cart[0], qty: 0 }] }],
    ['a line with a book for a name', { uid: 'owner', cart: [{ ...cart[0], name: 'x'.repeat(30_000) }] }],
    ['a line of another kind', { uid: 'owner', cart: [{ ...cart[0], kind: 'otro' }] }],
  ])('an unreadable draft brings nothing back: %s', (_name, stored) => {
    expect(readDraft(typeof stored === 'string' ? stored : JSON.stringify(stored))).toBeNull();
  });

  it('keeps only what a payment may hold', () => {
    const stored = { uid: 'owner', cart, pay: { mode: 'bitcoin', cash: '5000', split: { qr: '100', otro: '5' }, customerId: 7 } };
    expect(readDraft(JSON.stringify(stored))?.pay).toEqual({ mode: 'efectivo', cash: '5000', split: { qr: '100' }, customerId: null });
  });

  it('lives under the tab id in local storage', () => {
    const d = device();
    const a = d.tab('a');
    keepDraft(a, tabIdOf(a), 'owner', cart, transfer);
    expect(a.tab?.getItem(STORAGE_KEYS.counterTab)).toBe('t1');
    expect(d.local.getItem(`${STORAGE_KEYS.saleDraftPrefix}t1`)).toContain('"transferencia"');
  });
});
