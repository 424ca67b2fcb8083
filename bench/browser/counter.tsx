// Runs inside Chromium in place of the served application script: the real
// session and shell over the real server, with the real counter page. Times a
// scanned code's Enter until its cart line is in the page, and "Cobrar" until
// the done card is.
import { createRoot } from 'react-dom/client';
import { parts } from '../../web/src/app/parts';
import { isExpired } from '../../web/src/catalog/expiry';
import { DataLayer } from '../../web/src/data/dataLayer';
import { pageOutbox } from '../../web/src/data/pageOutbox';
import { App } from '../../web/src/session/App';
import { Session } from '../../web/src/session/state/session';
import { ownerOnShift } from './ownerShift';
import { figures, now, pause, type Figures } from './timing';

export interface CounterBenchResult {
  docs: number;
  sales: number;
  products: number;
  scanSamples: number[];
  scanToLine: Figures;
  chargeToDone: Figures;
}

declare global {
  interface Window {
    runCounterBench: (rounds: number) => Promise<CounterBenchResult>;
  }
}


/** Resolves with the time the selector first matches in the page. */
function appears(selector: string): Promise<number> {
  return new Promise((resolve) => {
    if (document.querySelector(selector)) return resolve(now());
    const observer = new MutationObserver(() => {
      if (document.querySelector(selector)) {
        observer.disconnect();
        resolve(now());
      }
    });
    observer.observe(document.body, { childList: true, subtree: true, attributes: true });
  });
}

/** Types a text into a React input as a keyboard would leave it. */
function setValue(input: HTMLInputElement, text: string): void {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set;
  setter?.call(input, text);
  input.dispatchEvent(new Event('input', { bubbles: true }));
}

window.runCounterBench = async (rounds: number) => {
  await ownerOnShift();
  location.hash = '#caja';

  // As the application: writes kept in the device's outbox.
  const layer = new DataLayer(pageOutbox());
  const session = new Session({ layer });
  createRoot(document.getElementById('root') as HTMLElement).render(<App session={session} parts={parts} />);
  await session.start();
  await appears('input[aria-label="Escanear producto"]');
  const data = () => session.getSnapshot().data;
  if (data().products.length === 0) {
    for (const [i, name] of ['Yerba', 'Azúcar', 'Fideos'].entries()) {
      session.act.saveProduct({ name, barcode: `77900000000${i}`, stock: 100000, cost: 1000 + i, price: 1500 + i });
    }
    await session.idle();
    await pause(100);
  }
  const sellable = data().products.filter((p) => p.barcode && p.stock > rounds && !isExpired(p, new Date()));
  // The page settles first (initial copy drawn, startup work done): counting a busy start-up is not the scan.
  await pause(3000);
  const box = document.querySelector<HTMLInputElement>('input[aria-label="Escanear producto"]') as HTMLInputElement;

  const scan: number[] = [];
  const charge: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const product = sellable[i % sellable.length];
    if (!product) break;
    await pause(30);
    setValue(box, product.barcode);
    const t = now();
    box.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    scan.push((await appears(`li[aria-label="${CSS.escape(product.name)}"]`)) - t);

    await pause(30);
    const button = [...document.querySelectorAll('button')].find((b) => b.textContent?.startsWith('Cobrar '));
    const c = now();
    button?.click();
    charge.push((await appears('section[aria-label="Venta registrada"]')) - c);
    await session.idle();
  }
  return {
    docs: layer.copy.size,
    sales: data().allSales.length,
    products: data().products.length,
    scanSamples: scan.map((x) => Math.round(x)),
    scanToLine: figures(scan),
    chargeToDone: figures(charge),
  };
};
