import { describe, expect, it } from 'vitest';
import type { CartLine } from '../actions/checkout';
import { testShop } from '../actions/testShop';
import { settle } from '../testServer';
import { refusedText, waitingText, type PendingView } from './pendingList';

const yerba: CartLine = { kind: 'product', refId: 'pA', name: 'Yerba', price: 1000, cost: 600, qty: 1, components: [{ productId: 'pA', qty: 1 }] };
const SHELF = { 'products/pA': { name: 'Yerba', stock: 10, price: 1000, cost: 600 } };

async function until(check: () => boolean): Promise<void> {
  for (let i = 0; i < 300 && !check(); i++) await new Promise((r) => setTimeout(r, 20));
  expect(check()).toBe(true);
}

describe('selling while the PC does not answer', () => {
  it('the sales wait on the device, listed and counted; the closings wait for them; then they go once each', async () => {
    const shop = await testShop(SHELF);
    const { session, server, act } = shop;
    server.offline = true;
    const first = act.checkout([yerba], {});
    act.checkout([{ ...yerba, qty: 2 }], {});
    await shop.done();
    const state = () => session.getSnapshot();
    await until(() => !state().pending.reachable);
    expect(state().pending).toMatchObject({ waiting: 2, waitingSales: 2, refused: 0 });
    expect(state().pending.items.map((i) => i.label)).toEqual([`Venta ${first.id} · $\u00a01.000`, expect.stringMatching(/^Venta V-.* · \$\u00a02\.000$/)]);
    expect(state().data.products.find((p) => p.id === 'pA')?.stock).toBe(7); // the device's figures moved
    expect(state().data.sales).toHaveLength(2);
    expect(state().sync.error).toBe('');

    act.closeCash('2025-03-14', { cashFinal: 3000 } as never);
    await session.idle();
    expect(state().sync.error).toBe(
      'No se pudo guardar: No se puede cerrar la caja del día: en este equipo hay 2 ventas sin enviar a la PC. Esperá a que se envíen (o resolvé las rechazadas) y volvé a cerrar.',
    );
    act.closeMonth('2025-03', { net: 0 } as never);
    await session.idle();
    expect(state().sync.error).toMatch(/^No se pudo guardar: No se puede cerrar el mes: en este equipo hay 2 ventas/);
    act.closeMonth('2025-02', { net: 0 } as never); // another month: nothing of it waits
    act.dismissError();

    server.offline = false;
    await until(() => state().pending.waiting === 0);
    await settle();
    expect(shop.docsIn('sales')).toHaveLength(2);
    expect(shop.doc('products/pA')).toMatchObject({ stock: 7 });
    expect(state().pending.reachable).toBe(true);
    act.closeCash('2025-03-14', { cashFinal: 3000 } as never);
    await shop.done();
    expect(state().sync.error).toBe('');
    expect(shop.doc('cashClosings/2025-03-14')).toBeDefined();
    expect(shop.doc('closings/2025-02')).toBeDefined();
  });

  it('a refusal is shown, listed with its reason, and stays until discarded', async () => {
    const shop = await testShop(SHELF);
    const { session, server, act } = shop;
    server.refuse = (op) => (op.path.startsWith('sales/') ? { code: 'invalid_argument', message: 'Pedido inválido' } : undefined);
    act.checkout([yerba], {});
    await shop.done();
    const state = () => session.getSnapshot();
    expect(state().sync.error).toBe('No se pudo guardar: Pedido inválido');
    expect(state().pending).toMatchObject({ waiting: 0, refused: 1, items: [{ refused: true, reason: 'Pedido inválido' }] });
    expect(state().data.products.find((p) => p.id === 'pA')?.stock).toBe(10); // off the device's figures
    act.dismissError();
    state().discardPending(state().pending.items[0]!.id);
    await settle();
    expect(state().pending.items).toEqual([]);
    expect(state().sync.error).toBe('');
  });
});

describe('the header texts', () => {
  const view = (waiting: number, sales: number): PendingView => ({
    items: [],
    waiting,
    waitingSales: sales,
    refused: 0,
    reachable: true,
  });
  it.each([
    [view(0, 0), ''],
    [view(1, 1), '1 venta sin enviar a la PC'],
    [view(3, 3), '3 ventas sin enviar a la PC'],
    [view(1, 0), '1 cambio sin enviar a la PC'],
    [view(4, 1), '1 venta y 3 cambios sin enviar a la PC'],
  ])('%#: %s', (v, text) => {
    expect(waitingText(v)).toBe(text);
  });
  it('names what the PC refused', () => {
    const item = (saleDay: string | null) => ({ id: 'x', at: '', label: '', saleDay, refused: true, reason: '' });
    expect(refusedText({ ...view(0, 0), items: [item('2025-03-14')] })).toBe('La PC rechazó 1 venta');
    expect(refusedText({ ...view(0, 0), items: [item('2025-03-14'), item(null)] })).toBe('La PC rechazó 2 cambios');
  });
});
