// Entry of the script that the picture test adds to a served page (which
// carries the application's stylesheet and its typeface): the day report
// picture of a fixed day drawn on a canvas, as PNG, on window.norviPictures.
import { periodFigures } from '../src/reports/figures/index.ts';
import { dayPictureHeight, drawDayPicture } from '../src/reports/pictures/dayPicture.ts';
import { makePicture, pictureBlob } from '../src/reports/pictures/pictureBlob.ts';
import { drawnCanvas, pictureJpeg } from '../src/reports/pictures/render.ts';
import { normSale } from '../src/session/records/normalize.ts';

declare global {
  interface Window {
    norviPictures: {
      day: () => Promise<string>;
      /** The same picture as the page makes it, in the picture worker; `onPage`: it was encoded on the page instead. */
      dayInWorker: () => Promise<{ png: string; onPage: boolean }>;
      /** The preview's JPEG, half the picture's width, as PNG, as the worker and the page make it. */
      dayPreviews: () => Promise<{ worker: string; page: string; onPage: boolean }>;
    };
  }
}

const DAY = '2025-03-05';
const at = (hh: number, mm: number) => new Date(Date.UTC(2025, 2, 5, hh + 3, mm)).toISOString();
const line = (name: string, qty: number, price: number, cost: number) => ({ name, qty, price, cost, kind: 'product', components: [] });
const sale = (id: string, time: string, items: ReturnType<typeof line>[], payments: { method: string; amount: number }[]) => {
  const total = items.reduce((s, l) => s + l.price * l.qty, 0);
  const cost = items.reduce((s, l) => s + l.cost * l.qty, 0);
  const [hh, mm] = time.split(':').map(Number);
  return normSale(id, { at: at(hh ?? 0, mm ?? 0), items, total, cost, payments, method: payments[0]?.method, userName: 'Marta' });
};

const records = {
  sales: [
    sale('V-6', '19:40', [line('Coca-Cola 2,25 L', 2, 3200, 2100), line('Alfajor triple de chocolate con dulce de leche extra', 3, 2900, 1500)], [{ method: 'efectivo', amount: 15100 }]),
    sale('V-5', '18:05', [line('Yerba Playadito 1 kg', 1, 4800, 3300)], [{ method: 'transferencia', amount: 4800 }]),
    sale('V-4', '12:30', [line('Pan lactal', 2, 2100, 1400), line('Leche entera 1 L', 3, 1300, 900)], [{ method: 'qr', amount: 3000 }, { method: 'cuenta', amount: 5100 }]),
    sale('V-3', '10:15', [line('Galletitas surtidas', 4, 1100, 700)], [{ method: 'debito', amount: 4400 }]),
    sale('V-2', '09:50', [line('Yerba Playadito 1 kg', 2, 4800, 3300)], [{ method: 'credito', amount: 9600 }]),
    sale('V-1', '08:10', [line('Café en grano 250 g', 1, 5600, 3900)], [{ method: 'efectivo', amount: 5600 }]),
  ],
  expenses: [
    { id: 'g1', date: DAY, time: '09:00', category: 'Luz', description: '', amount: 12500, method: 'efectivo', at: at(9, 0) },
    { id: 'g2', date: DAY, time: '11:00', category: 'Flete / transporte', description: '', amount: 3500, method: 'transferencia', at: at(11, 0) },
  ],
  withdrawals: [{ id: 'w1', kind: 'mercaderia', date: DAY, time: '13:00', productId: 'y', productName: 'Yerba', qty: 1, unitCost: 3300, amount: 3300, note: '', at: at(13, 0) }],
  accountMoves: [],
  purchases: [],
} as unknown as Parameters<typeof periodFigures>[0];

const input = () => ({
  figures: periodFigures(records, DAY),
  day: DAY,
  shop: 'Kiosco Sol',
  person: 'Marta',
  showProfit: true,
  alerts: { low: 3, expiring: 1, expired: 0 },
  now: new Date(Date.UTC(2025, 2, 5, 23, 45)),
});

/** Half size: drawing mistakes still show, the reference stays small. */
function halfPng(source: CanvasImageSource, width: number, height: number): string {
  return scaledPng(source, width / 2, height / 2);
}

function scaledPng(source: CanvasImageSource, width: number, height: number): string {
  const out = document.createElement('canvas');
  out.width = width;
  out.height = height;
  const ctx = out.getContext('2d') as CanvasRenderingContext2D;
  ctx.imageSmoothingQuality = 'high';
  ctx.drawImage(source, 0, 0, width, height);
  return out.toDataURL('image/png');
}

/** Counts calls of the page's JPEG encoder while `run` runs. */
async function encodedOnPage<T>(run: () => Promise<T>): Promise<{ result: T; onPage: boolean }> {
  const encode = HTMLCanvasElement.prototype.toBlob;
  let onPage = false;
  HTMLCanvasElement.prototype.toBlob = function (...args: Parameters<typeof encode>) {
    onPage = true;
    encode.apply(this, args);
  };
  try {
    return { result: await run(), onPage };
  } finally {
    HTMLCanvasElement.prototype.toBlob = encode;
  }
}

async function previewOf(made: { preview: Blob | null }): Promise<string> {
  if (!made.preview) throw new Error('no preview was made');
  const bitmap = await createImageBitmap(made.preview);
  return scaledPng(bitmap, bitmap.width, bitmap.height);
}

window.norviPictures = {
  day: async () => {
    const canvas = await drawnCanvas(dayPictureHeight(true), (ctx) => drawDayPicture(ctx, input()));
    return halfPng(canvas, canvas.width, canvas.height);
  },
  dayInWorker: async () => {
    const { result: jpeg, onPage } = await encodedOnPage(async () => createImageBitmap(await pictureBlob({ kind: 'day', input: input() })));
    return { png: halfPng(jpeg, jpeg.width, jpeg.height), onPage };
  },
  dayPreviews: async () => {
    const half = 1080 / 2;
    const { result: worker, onPage } = await encodedOnPage(async () => previewOf(await makePicture({ kind: 'day', input: input() }, half)));
    const page = await previewOf(await pictureJpeg(dayPictureHeight(true), (ctx) => drawDayPicture(ctx, input()), half));
    return { worker, page, onPage };
  },
};
