// Runs inside Chromium in place of the served application script: the real
// session and shell over the real server, with the real "Inicio" and "Equipo"
// pages. Times opening each from "Caja" until drawn (Inicio: the day's cards;
// Equipo: its shifts and its change log), and a sale written by another
// device until "Ventas de hoy" shows it.
import { createRoot } from 'react-dom/client';
import { parts } from '../../web/src/app/parts';
import { DataLayer } from '../../web/src/data/dataLayer';
import { money } from '../../web/src/session/format';
import { App } from '../../web/src/session/App';
import { Session } from '../../web/src/session/state/session';
import { ownerOnShift } from './ownerShift';
import { navButton, painted, until } from './screenSteps';
import { figures, now, pause, took } from './timing';

declare global {
  interface Window {
    setupTeamBench: () => Promise<void>;
    runTeamBench: (rounds: number) => Promise<Record<string, unknown>>;
  }
  interface Performance {
    memory?: { usedJSHeapSize: number };
  }
}

const counterShown = () => document.querySelector('input[aria-label="Escanear producto"]') !== null;
const salesCard = () =>
  [...document.querySelectorAll('ul[aria-label="Números de hoy"] > li')].find((li) => li.textContent?.startsWith('Ventas de hoy'))?.textContent ?? '';
const teamShown = () =>
  document.querySelector('ul[aria-label="Turnos"] > li') !== null && document.querySelector('ul[aria-label="Cambios"] > li') !== null;

let session: Session;
let layer: DataLayer;

window.setupTeamBench = async () => {
  await ownerOnShift();
  location.hash = '#caja';
  layer = new DataLayer({});
  session = new Session({ layer });
  createRoot(document.getElementById('root') as HTMLElement).render(<App session={session} parts={parts} />);
  await session.start();
  await until(counterShown);
  await pause(3000);
};

async function toCounter(): Promise<void> {
  navButton('Caja').click();
  await until(counterShown);
  await painted();
  await pause(50);
}

window.runTeamBench = async (rounds: number) => {
  const openHome: number[] = [];
  const sale: number[] = [];
  const openTeam: number[] = [];
  for (let i = 0; i < rounds; i++) {
    await toCounter();
    let t = now();
    location.hash = '#inicio';
    await until(() => salesCard() !== '');
    openHome.push(took('openHome', t, await painted()));
    await pause(50);

    // A sale of another device (a plain POST), until the day's card shows it.
    const before = session.periods.figures(session.getSnapshot().today)?.revenue ?? 0;
    const expected = money(before + 1000);
    const at = new Date().toISOString();
    t = now();
    await fetch('/api/op', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        op: 'set',
        path: `sales/V-bench-${Date.now()}-${i}`,
        data: { at, total: 1000, cost: 600, method: 'efectivo', userId: 'dev-otro', userName: 'Otro', shiftId: null, items: [] },
      }),
    });
    await until(() => salesCard().includes(expected));
    sale.push(took('sale', t, await painted()));
    await pause(50);

    await toCounter();
    t = now();
    location.hash = '#equipo';
    await until(teamShown);
    openTeam.push(took('openTeam', t, await painted()));
    await pause(50);
  }
  const snap = session.getSnapshot().data;
  return {
    docs: layer.copy.size,
    sales: snap.sales.length,
    shifts: snap.shifts.length,
    audit: snap.audit.length,
    products: snap.products.length,
    openHome: figures(openHome),
    sale: figures(sale),
    openTeam: figures(openTeam),
    heapMB: (performance.memory?.usedJSHeapSize ?? 0) / 1e6,
  };
};
