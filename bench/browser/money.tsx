// Runs inside Chromium in place of the served application script: the real
// session and shell over the real server, with the real "Fiado" and "Gastos"
// pages. Times opening each page, one letter in the customers' search, and a
// credit sale written by another device until "Total en la calle" shows it.
import { createRoot } from 'react-dom/client';
import { parts } from '../../web/src/app/parts';
import { DataLayer } from '../../web/src/data/dataLayer';
import { customerList } from '../../web/src/money/accountRules';
import { CUSTOMERS_SHOWN } from '../../web/src/money/fiado/FiadoScreen';
import { money } from '../../web/src/session/format';
import { localDay, localTime } from '../../web/src/session/records/clock';
import { App } from '../../web/src/session/App';
import { Session } from '../../web/src/session/state/session';
import { ownerOnShift } from './ownerShift';
import { figures, now, pause, took, type Figures } from './timing';

declare global {
  interface Window {
    setupMoneyBench: () => Promise<{ customers: number }>;
    runMoneyBench: (rounds: number) => Promise<Record<string, unknown>>;
  }
  interface Performance {
    memory?: { usedJSHeapSize: number };
  }
}

/** Resolves once `ready` holds; a step that never comes fails by its name instead of hanging. */
function until(ready: () => boolean, what = 'la página'): Promise<void> {
  return new Promise((resolve, reject) => {
    if (ready()) return resolve();
    const timer = setTimeout(() => {
      observer.disconnect();
      reject(new Error(`no llegó: ${what}`));
    }, 20_000);
    const observer = new MutationObserver(() => {
      if (ready()) {
        clearTimeout(timer);
        observer.disconnect();
        resolve();
      }
    });
    observer.observe(document.body, { childList: true, subtree: true, attributes: true, characterData: true });
  });
}

function painted(): Promise<number> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(now()), 0)));
}

function setValue(input: HTMLInputElement, text: string): void {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set;
  setter?.call(input, text);
  input.dispatchEvent(new Event('input', { bubbles: true }));
}

const visible = (el: Element) => (el as HTMLElement).offsetParent !== null;
function navButton(label: string): HTMLButtonElement {
  const found = [...document.querySelectorAll<HTMLButtonElement>('nav[aria-label="Secciones"] button')].find(
    (b) => visible(b) && b.textContent?.trim() === label,
  );
  if (!found) throw new Error(`no hay botón ${label}`);
  return found;
}

const customerRows = () => document.querySelectorAll('ul[aria-label="Clientes"] > li');
const drawnNames = () => [...customerRows()].map((li) => li.getAttribute('aria-label')).join('|');
const owedText = () => document.querySelector('[data-testid="fiado-owed"]')?.textContent ?? '';
const search = () => document.querySelector<HTMLInputElement>('input[aria-label="Buscar por nombre o teléfono"]');
const gastosShown = () => document.querySelector('[data-testid="exp-month"]') !== null && (document.querySelector('ul[aria-label="Gastos"]') !== null || document.body.textContent?.includes('No hay gastos cargados'));

let session: Session;
let layer: DataLayer;

window.setupMoneyBench = async () => {
  await ownerOnShift();
  location.hash = '#caja';
  layer = new DataLayer({});
  session = new Session({ layer });
  createRoot(document.getElementById('root') as HTMLElement).render(<App session={session} parts={parts} />);
  await session.start();
  await until(() => document.querySelector('input[aria-label="Escanear producto"]') !== null);
  await pause(3000);
  return { customers: session.getSnapshot().data.customers.length };
};

async function toCounter(): Promise<void> {
  navButton('Caja').click();
  await until(() => document.querySelector('input[aria-label="Escanear producto"]') !== null);
  await painted();
  await pause(50);
}

window.runMoneyBench = async (rounds: number) => {
  const openFiado: number[] = [];
  const letter: number[] = [];
  const sale: number[] = [];
  const openGastos: number[] = [];
  const customers = session.getSnapshot().data.customers;
  const letters = ['c', '7', 'l', '5', 'e', '9', 'n', '4', '6', '8'];
  for (let i = 0; i < rounds; i++) {
    await toCounter();
    let t = now();
    location.hash = '#fiado'; // the phone keeps it under "Más": the address is the same step for both
    await until(() => customerRows().length > 0, 'lista de clientes');
    openFiado.push(took('openFiado', t, await painted()));
    await pause(50);

    // One letter: until the list holds exactly the customers the search keeps
    // (their first page). Only a letter that changes that page changes what is
    // drawn; the names all read "Cliente N", so the digits of names and phones do.
    const box = search();
    const all = session.getSnapshot().data.customers;
    const page = (l: string) => customerList(all, l).slice(0, CUSTOMERS_SHOWN).map((c) => c.name).join('|');
    const whole = page('');
    const q = letters.slice(i % letters.length).concat(letters).find((l) => page(l) !== whole);
    if (box && q) {
      const expected = page(q);
      t = now();
      setValue(box, q);
      await until(() => drawnNames() === expected, `búsqueda ${q}`);
      letter.push(took('letter', t, await painted()));
      await pause(50);
      setValue(box, '');
      await until(() => drawnNames() === whole, 'lista entera');
      await painted();
      await pause(50);
    }

    // A credit sale written by another device (a plain POST): until the total owed shows it.
    const c = customers[i % customers.length];
    if (c) {
      const expected = money(session.getSnapshot().data.totalDebt + (c.debt >= 0 ? 1000 : Math.max(0, c.debt + 1000)));
      const d = new Date();
      t = now();
      await fetch('/api/op', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({
          op: 'set',
          path: `accountMoves/bench${Date.now()}${i}`,
          data: { customerId: c.id, customerName: c.name, type: 'venta', amount: 1000, date: localDay(d), time: localTime(d), at: d.toISOString() },
        }),
      });
      await until(() => owedText().endsWith(expected), `total ${expected} (se ve ${owedText()})`);
      sale.push(took('sale', t, await painted()));
      await pause(50);
    }

    await toCounter();
    t = now();
    location.hash = '#gastos';
    await until(gastosShown, 'gastos');
    openGastos.push(took('openGastos', t, await painted()));
    await pause(50);
  }
  const snap = session.getSnapshot().data;
  return {
    docs: layer.copy.size,
    customers: snap.customers.length,
    moves: snap.accountMoves.length,
    expenses: snap.expenses.length,
    openFiado: figures(openFiado),
    letter: figures(letter),
    sale: figures(sale),
    openGastos: figures(openGastos),
    heapMB: (performance.memory?.usedJSHeapSize ?? 0) / 1e6,
  };
};
