// Runs inside Chromium in place of the served application script: the real
// session and shell over the real server, with the real "Informes" page.
// Times opening the page on each tab, a sale written by another device until
// the day's hourly chart and the month's statement show it, and making the
// day and month report pictures.
import type { DataLayer } from '../../web/src/data/dataLayer';
import { stockAlerts } from '../../web/src/catalog/expiry';
import { currentMonth, neighbourMonth } from '../../web/src/reports/dateLabels';
import { pictureBlob } from '../../web/src/reports/pictures/pictureBlob';
import { money } from '../../web/src/session/format';
import { addDays, dayAndHour, localDay } from '../../web/src/session/records/clock';
import type { Session } from '../../web/src/session/state/session';
import { startApp } from './appStart';
import { painted, until as untilShown } from './screenSteps';
import { figures, now, pause, took, type Figures } from './timing';

export interface ReportsBenchResult {
  docs: number;
  daySales: number;
  monthSales: number;
  openDay: Figures;
  openMonth: Figures;
  openSales: Figures;
  saleToHourly: Figures;
  saleToMonth: Figures;
  /** From the other device's write until the sale is in this device's copy (the server and the network). */
  saleInCopy: Figures;
  dayPicture: Figures;
  monthPicture: Figures;
  dayPictureBytes: number;
  monthPictureBytes: number;
  heapMB: number;
}

declare global {
  interface Window {
    setupReportsBench: () => Promise<{ sales: number }>;
    runReportsBench: (rounds: number) => Promise<ReportsBenchResult>;
  }
  interface Performance {
    memory?: { usedJSHeapSize: number };
  }
}

/** Resolves once `ready` holds; a state that never comes fails by its name instead of hanging. */
function until(ready: () => boolean, what = 'la página'): Promise<void> {
  return Promise.race([
    untilShown(ready),
    new Promise<void>((_, reject) => setTimeout(() => reject(new Error(`no llegó: ${what}`)), 20_000)),
  ]);
}

let session: Session;
let layer: DataLayer;
/** When the copy last changed (its listeners run in order: this one after the session's). */
let changedAt = 0;

const region = (name: string) => document.querySelector(`section[aria-label="${name}"]`);
const nbsp = (t: string | null | undefined) => (t ?? '').replace(/\u00a0/g, ' ');

function tab(label: string): HTMLButtonElement {
  const found = [...document.querySelectorAll<HTMLButtonElement>('[role="tab"]')].find((b) => b.textContent?.trim() === label);
  if (!found) throw new Error(`no hay pestaña ${label}`);
  return found;
}

/** The day tab is drawn: the cash closing card with the day's numbers, and the hourly chart when the day sold. */
function dayTabShown(sold: boolean): boolean {
  const card = region('Cierre de caja');
  if (!card || !card.textContent?.includes('Resumen de la jornada')) return false;
  return !sold || document.querySelector('svg[aria-label="Ventas por hora"]') !== null;
}

const monthShown = () => document.querySelector('[data-testid="month-statement"]') !== null && document.querySelector('svg[aria-label="Distribución"]') !== null;
const salesShown = (count: number) =>
  count === 0 ? document.body.textContent?.includes('No hay ventas ese día') === true : document.querySelectorAll('ul[aria-label="Ventas del día"] > li').length === count;

/** The hourly chart's bar of an hour says this total in its tooltip. */
function hourlyShows(hour: number, total: number): boolean {
  const want = `${hour}:00 — ${nbsp(money(total))}`;
  return [...document.querySelectorAll('svg[aria-label="Ventas por hora"] title')].some((t) => nbsp(t.textContent) === want);
}

const monthShows = (revenue: number) => nbsp(document.querySelector('[data-testid="month-statement"]')?.textContent).includes(`Ingresos totales (ventas)${nbsp(money(revenue))}`);

/** A sale of one product written by another device (a plain POST), now. */
async function postSale(i: number, total: number): Promise<void> {
  const at = new Date().toISOString();
  await fetch('/api/op', {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({
      op: 'set',
      path: `sales/V-BENCH-${Date.now()}-${i}`,
      data: {
        at,
        items: [{ name: 'Yerba de la prueba', qty: 1, price: total, cost: total * 0.6, kind: 'product', refId: null, components: [] }],
        total,
        cost: total * 0.6,
        payments: [{ method: 'efectivo', amount: total }],
        method: 'efectivo',
        userId: 'u-emp1',
        userName: 'Lucas',
      },
    }),
  });
}

async function toCounter(): Promise<void> {
  location.hash = '#caja';
  await until(() => document.querySelector('input[aria-label="Escanear producto"]') !== null);
  await painted();
  await pause(50);
}

window.setupReportsBench = async () => {
  ({ session, layer } = await startApp());
  layer.listen(() => (changedAt = now()));
  return { sales: session.getSnapshot().data.allSales.length };
};

window.runReportsBench = async (rounds: number) => {
  const openDay: number[] = [];
  const openMonth: number[] = [];
  const openSales: number[] = [];
  const saleToHourly: number[] = [];
  const saleToMonth: number[] = [];
  const saleInCopy: number[] = [];
  const dayPicture: number[] = [];
  const monthPicture: number[] = [];
  const today = () => localDay(new Date());
  const month = currentMonth();

  for (let i = 0; i < rounds; i++) {
    // From the counter to "Informes", which opens on its day tab.
    await toCounter();
    const sold = (session.periods.figures(today())?.count ?? 0) > 0;
    let t = now();
    location.hash = '#informes';
    await until(() => dayTabShown(sold), 'pestaña del día');
    openDay.push(took('openDay', t, await painted()));
    await pause(300);

    // A sale from another device until the hourly chart shows it.
    const { hour } = dayAndHour(Date.now());
    const before = session.periods.figures(today())?.byHour[hour] ?? 0;
    t = now();
    await postSale(i, 1000 + i);
    await until(() => hourlyShows(hour, before + 1000 + i), 'venta en el gráfico por hora');
    saleInCopy.push(took('saleInCopy', t, changedAt));
    saleToHourly.push(took('saleToHourly', t, await painted()));
    await pause(300);

    t = now();
    tab('Reporte mensual').click();
    await until(monthShown, 'pestaña del mes');
    openMonth.push(took('openMonth', t, await painted()));
    await pause(300);

    const revenue = session.periods.figures(month)?.revenue ?? 0;
    t = now();
    await postSale(i + rounds, 2000 + i);
    await until(() => monthShows(revenue + 2000 + i), 'venta en el cálculo del mes');
    saleInCopy.push(took('saleInCopy', t, changedAt));
    saleToMonth.push(took('saleToMonth', t, await painted()));
    await pause(300);

    const listed = (await session.periods.records(today(), today())).sales.length;
    t = now();
    tab('Ventas (anular)').click();
    await until(() => salesShown(listed), 'lista de ventas');
    openSales.push(took('openSales', t, await painted()));
    await pause(50);
  }

  // The pictures themselves, drawn and encoded as the page makes them (in the
  // picture worker): the day before (a whole day of sales) and this month
  // against the one before.
  const data = session.getSnapshot().data;
  const alerts = stockAlerts(data.products);
  const yesterday = addDays(today(), -1);
  const day = session.periods.figures(yesterday);
  const monthFigures = session.periods.figures(month);
  const previous = await session.periods.load(neighbourMonth(month, -1));
  if (!day || !monthFigures) throw new Error('sin cifras del día o del mes');
  let dayBytes = 0;
  let monthBytes = 0;
  for (let i = 0; i < rounds; i++) {
    let t = now();
    const dayJpeg = await pictureBlob({
      kind: 'day',
      input: { figures: day, day: yesterday, shop: data.settings.shopName, person: 'Marta', showProfit: true, alerts, now: new Date() },
    });
    dayPicture.push(now() - t);
    dayBytes = dayJpeg.size;
    await pause(50);
    t = now();
    const monthJpeg = await pictureBlob({
      kind: 'month',
      input: { figures: monthFigures, previous, month, previousMonth: neighbourMonth(month, -1), shop: data.settings.shopName, person: 'Marta', now: new Date() },
    });
    monthPicture.push(now() - t);
    monthBytes = monthJpeg.size;
    await pause(50);
  }

  return {
    docs: layer.copy.size,
    daySales: day.count,
    monthSales: monthFigures.count,
    openDay: figures(openDay),
    openMonth: figures(openMonth),
    openSales: figures(openSales),
    saleToHourly: figures(saleToHourly),
    saleToMonth: figures(saleToMonth),
    saleInCopy: figures(saleInCopy),
    dayPicture: figures(dayPicture),
    monthPicture: figures(monthPicture),
    dayPictureBytes: dayBytes,
    monthPictureBytes: monthBytes,
    heapMB: (performance.memory?.usedJSHeapSize ?? 0) / 1e6,
  };
};
