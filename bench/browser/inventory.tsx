// Runs inside Chromium in place of the served application script: the real
// session and shell over the real server, with the real "Inventario" page.
// Times opening the page, one more letter in the search, a jump to the end of
// the products list and opening the movements tab, each until drawn.
import { filterProducts } from '../../web/src/catalog/productFilter';
import type { DataLayer } from '../../web/src/data/dataLayer';
import { movementsOf } from '../../web/src/session/state/derive';
import type { Session } from '../../web/src/session/state/session';
import { startApp } from './appStart';
import { navButton, painted, setValue, until } from './screenSteps';
import { figures, now, pause, type Figures } from './timing';

export interface InventoryBenchResult {
  docs: number;
  products: number;
  movements: number;
  rounds: number;
  open: Figures;
  firstLetter: Figures;
  nextLetter: Figures;
  toBottom: Figures;
  toTop: Figures;
  movementsTab: Figures;
  rowsOpen: number;
  rowsBottom: number;
  rowsMovements: number;
  domNodes: number;
  heapMB: number;
}

declare global {
  interface Window {
    setupInventoryBench: () => Promise<{ products: number }>;
    runInventoryBench: (rounds: number) => Promise<InventoryBenchResult>;
  }
  interface Performance {
    memory?: { usedJSHeapSize: number };
  }
}


const list = () => document.querySelector<HTMLElement>('[data-testid="product-list"]');
/** Product rows in the page: cards on phones, table rows (without the spacers) on wide screens. */
const productRows = () => [...document.querySelectorAll('[data-testid="product-list"] li, [data-testid="product-list"] tbody tr:not([aria-hidden])')];
const movementRows = () => document.querySelectorAll('[data-testid="movement-row"]');
const searchBox = () => document.querySelector<HTMLInputElement>('input[aria-label="Buscar productos"]');

function tab(label: string): HTMLButtonElement {
  const found = [...document.querySelectorAll<HTMLButtonElement>('[role="tab"]')].find((b) => b.textContent?.trim() === label);
  if (!found) throw new Error(`no hay pestaña ${label}`);
  return found;
}

/** Whether the drawn rows are the first rows of `names`, in order. */
function showsFirst(names: string[]): boolean {
  const rows = productRows();
  if (rows.length === 0 || names.length === 0) return rows.length === 0 && names.length === 0;
  return rows.slice(0, 5).every((r, i) => names[i] !== undefined && (r.textContent ?? '').includes(names[i]));
}

let session: Session;
let layer: DataLayer;

window.setupInventoryBench = async () => {
  ({ session, layer } = await startApp());
  return { products: session.getSnapshot().data.products.length };
};

window.runInventoryBench = async (rounds: number) => {
  const products = session.getSnapshot().data.products;
  const byName = (q: string) => filterProducts(products, q, 'todos').map((p) => p.name);
  const all = byName('');
  // The queries of the search: a first letter over the whole list, then one more.
  const letters = ['y', 'a', 'c', 'g', 'p', 'l', 'j', 'f', 'b', 's'];
  const pairs = letters.flatMap((one) => {
    const firstNames = byName(one);
    // The second letter must change the first rows, or there is nothing to wait for.
    const two = [...'abcdefghijklmnopqrstuvwxyz ']
      .map((c) => ({ two: one + c, twoNames: byName(one + c) }))
      .find((q) => q.twoNames.length > 0 && q.twoNames.slice(0, 5).join() !== firstNames.slice(0, 5).join());
    return two && firstNames.length > 0 ? [{ one, firstNames, ...two }] : [];
  });
  if (pairs.length === 0) throw new Error('no hay búsquedas que cambien la lista');

  const open: number[] = [];
  const firstLetter: number[] = [];
  const nextLetter: number[] = [];
  const toBottom: number[] = [];
  const toTop: number[] = [];
  const movementsTab: number[] = [];
  let rowsOpen = 0;
  let rowsBottom = 0;
  let rowsMovements = 0;

  for (let i = 0; i < rounds; i++) {
    // From the counter to "Inventario" until its first rows are drawn.
    navButton('Caja').click();
    await until(() => document.querySelector('input[aria-label="Escanear producto"]') !== null);
    await painted();
    await pause(50);
    let t = now();
    navButton('Inventario').click();
    await until(() => showsFirst(all));
    open.push((await painted()) - t);
    await pause(50);
    rowsOpen = productRows().length;

    // One letter into the empty search, then one more.
    const pair = pairs[i % pairs.length];
    const box = searchBox();
    if (pair && box) {
      t = now();
      setValue(box, pair.one);
      await until(() => showsFirst(pair.firstNames));
      firstLetter.push((await painted()) - t);
      await pause(50);
      t = now();
      setValue(box, pair.two);
      await until(() => showsFirst(pair.twoNames));
      nextLetter.push((await painted()) - t);
      await pause(50);
      setValue(box, '');
      await until(() => showsFirst(all));
      await painted();
      await pause(50);
    }

    // A jump to the end of the list and back, until the rows there are drawn.
    const scroller = list();
    const last = all.at(-1) ?? '';
    if (scroller) {
      t = now();
      scroller.scrollTop = scroller.scrollHeight;
      await until(() => (productRows().at(-1)?.textContent ?? '').includes(last));
      toBottom.push((await painted()) - t);
      rowsBottom = productRows().length;
      await pause(50);
      t = now();
      scroller.scrollTop = 0;
      await until(() => showsFirst(all));
      toTop.push((await painted()) - t);
      await pause(50);
    }

    // The movements tab until its first rows are drawn, then back to the products.
    t = now();
    tab('Movimientos').click();
    await until(() => movementRows().length > 0);
    movementsTab.push((await painted()) - t);
    await pause(50);
    rowsMovements = movementRows().length;
    tab('Productos').click();
    await until(() => showsFirst(all));
    await painted();
  }

  return {
    docs: layer.copy.size,
    products: products.length,
    movements: movementsOf(session.getSnapshot().data).length,
    rounds,
    open: figures(open),
    firstLetter: figures(firstLetter),
    nextLetter: figures(nextLetter),
    toBottom: figures(toBottom),
    toTop: figures(toTop),
    movementsTab: figures(movementsTab),
    rowsOpen,
    rowsBottom,
    rowsMovements,
    domNodes: document.getElementsByTagName('*').length,
    heapMB: (performance.memory?.usedJSHeapSize ?? 0) / 1e6,
  };
};
