// Runs inside Chromium in place of the served application script: the real
// session and shell over the real server, with the real "Catálogo" page.
// Times opening the page, a first letter in the search and one more, and a
// tile's tap until the cart shows it, each until drawn.
import { tileIndex, tilesFor, ALL_CATEGORIES } from '../../web/src/counter/vender/catalogTiles';
import type { DataLayer } from '../../web/src/data/dataLayer';
import type { Session } from '../../web/src/session/state/session';
import { startApp } from './appStart';
import { navButton, painted, setValue, until } from './screenSteps';
import { figures, now, pause, type Figures } from './timing';

export interface CatalogBenchResult {
  docs: number;
  products: number;
  rounds: number;
  open: Figures;
  /** The fast counter opened the same way, for comparison within one run. */
  openCaja: Figures;
  firstLetter: Figures;
  nextLetter: Figures;
  tap: Figures;
  tilesOpen: number;
  domNodes: number;
  heapMB: number;
}

declare global {
  interface Window {
    setupCatalogBench: () => Promise<{ products: number }>;
    runCatalogBench: (rounds: number) => Promise<CatalogBenchResult>;
  }
}

const tiles = () => [...document.querySelectorAll<HTMLButtonElement>('[data-testid="tile-grid"] li button')];
const searchBox = () => document.querySelector<HTMLInputElement>('input[aria-label="Buscar producto"]');
/** What changes when a line joins the sale: the panel's total (wide screens) or the phone's cart button. */
const cartFigure = () =>
  (document.querySelector('[data-testid="catalog-total"]')?.textContent ?? '') +
  (document.querySelector('[data-testid="cart-button"]')?.textContent ?? '');

/** Whether the drawn tiles are the first tiles of `names`, in order. */
function showsFirst(names: string[]): boolean {
  const shown = tiles();
  if (shown.length === 0 || names.length === 0) return shown.length === 0 && names.length === 0;
  return shown.slice(0, 5).every((t, i) => names[i] !== undefined && (t.textContent ?? '').startsWith(names[i]));
}

let session: Session;
let layer: DataLayer;

window.setupCatalogBench = async () => {
  ({ session, layer } = await startApp());
  return { products: session.getSnapshot().data.products.length };
};

window.runCatalogBench = async (rounds: number) => {
  const products = session.getSnapshot().data.products;
  const index = tileIndex(products);
  const byName = (q: string) => tilesFor(index, q, ALL_CATEGORIES).map((p) => p.name);
  const all = byName('');
  const letters = ['y', 'a', 'c', 'g', 'p', 'l', 'j', 'f', 'b', 's'];
  const pairs = letters.flatMap((one) => {
    const firstNames = byName(one);
    const two = [...'abcdefghijklmnopqrstuvwxyz ']
      .map((c) => ({ two: one + c, twoNames: byName(one + c) }))
      .find((q) => q.twoNames.length > 0 && q.twoNames.slice(0, 5).join() !== firstNames.slice(0, 5).join());
    return two && firstNames.length > 0 && firstNames.slice(0, 5).join() !== all.slice(0, 5).join() ? [{ one, firstNames, ...two }] : [];
  });
  if (pairs.length === 0) throw new Error('no hay búsquedas que cambien los productos');

  const open: number[] = [];
  const openCaja: number[] = [];
  const firstLetter: number[] = [];
  const nextLetter: number[] = [];
  const tap: number[] = [];
  let tilesOpen = 0;

  for (let i = 0; i < rounds; i++) {
    // From the counter to "Catálogo" until its first tiles are drawn.
    let t = now();
    navButton('Caja').click();
    await until(() => document.querySelector('input[aria-label="Escanear producto"]') !== null);
    if (i > 0) openCaja.push((await painted()) - t); // the first comes from the counter itself
    await pause(50);
    t = now();
    navButton('Catálogo').click();
    await until(() => showsFirst(all));
    open.push((await painted()) - t);
    await pause(50);
    tilesOpen = tiles().length;

    // One letter into the empty search, then one more, then back to every product.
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

    // A tile with stock to spare, another each round, until the cart shows it.
    const spare = tiles().filter((b) => !b.disabled && Number(/Stock (\d+)/.exec(b.textContent ?? '')?.[1] ?? 0) >= rounds);
    const chosen = spare[i % Math.max(1, spare.length)];
    if (chosen) {
      const before = cartFigure();
      t = now();
      chosen.click();
      await until(() => cartFigure() !== before);
      tap.push((await painted()) - t);
      await pause(50);
    }
  }

  return {
    docs: layer.copy.size,
    products: products.length,
    rounds,
    open: figures(open),
    openCaja: figures(openCaja),
    firstLetter: figures(firstLetter),
    nextLetter: figures(nextLetter),
    tap: figures(tap),
    tilesOpen,
    domNodes: document.getElementsByTagName('*').length,
    heapMB: (performance.memory?.usedJSHeapSize ?? 0) / 1e6,
  };
};
