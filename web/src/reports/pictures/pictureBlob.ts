// Makes a report picture's JPEG in the picture worker when the browser has
// one with an OffscreenCanvas, else on the page: the page keeps answering
// sales while a picture is made. The worker starts on the first picture and
// stays for the page's life; a worker that fails hands its jobs back to the page.
import { shopZone } from '../../session/records/zone';
import { drawJob, jobHeight, slimJob, type PictureJob } from './pictureJob';
import type { FontSource, FromWorker, ToWorker } from './pictureWorker';
import PictureWorker from './pictureWorker?worker&inline';
import { previewWidth, type MadePicture } from './previewJpeg';
import { pictureJpeg } from './render';

interface Waiting {
  resolve: (made: MadePicture) => void;
  reject: (err: unknown) => void;
}

let worker: Worker | null = null;
let broken = false;
let nextId = 1;
const waiting = new Map<number, Waiting>();

/** The Inter faces of the page's stylesheet: a worker has no stylesheet of its own. */
function interFaces(): FontSource[] {
  const out: FontSource[] = [];
  const walk = (rules: CSSRuleList) => {
    for (const rule of Array.from(rules)) {
      if (rule instanceof CSSFontFaceRule) {
        if (rule.style.getPropertyValue('font-family').replace(/["']/g, '').trim() === 'Inter') {
          out.push({ source: rule.style.getPropertyValue('src'), weight: rule.style.getPropertyValue('font-weight') || '400' });
        }
      } else if ('cssRules' in rule) {
        walk((rule as CSSGroupingRule).cssRules);
      }
    }
  };
  for (const sheet of Array.from(document.styleSheets)) {
    try {
      walk(sheet.cssRules);
    } catch {
      // A stylesheet of another origin cannot be read; the application's own can.
    }
  }
  return out;
}

function canUseWorker(): boolean {
  return typeof Worker !== 'undefined' && typeof OffscreenCanvas !== 'undefined' && 'convertToBlob' in OffscreenCanvas.prototype && typeof document !== 'undefined';
}

/** Stops using the worker: what it had not finished is made on the page. */
function giveUp(reason: unknown): void {
  broken = true;
  worker?.terminate();
  worker = null;
  const jobs = [...waiting.values()];
  waiting.clear();
  for (const w of jobs) w.reject(reason);
}

function started(): Worker | null {
  if (worker || broken) return worker;
  if (!canUseWorker()) {
    broken = true;
    return null;
  }
  let w: Worker;
  try {
    w = new PictureWorker();
  } catch (err) {
    giveUp(err);
    return null;
  }
  worker = w;
  w.onmessage = ({ data }: MessageEvent<FromWorker>) => {
    const w = waiting.get(data.id);
    if (!w) return;
    waiting.delete(data.id);
    if ('blob' in data) w.resolve({ blob: data.blob, preview: data.preview });
    else w.reject(new Error(data.error));
  };
  w.onerror = (event) => {
    event.preventDefault();
    giveUp(new Error(event.message || 'el trabajador de imágenes falló'));
  };
  const start: ToWorker = { kind: 'start', fonts: interFaces(), zone: shopZone() };
  w.postMessage(start);
  return w;
}

function onPage(job: PictureJob, width: number): Promise<MadePicture> {
  return pictureJpeg(jobHeight(job), (ctx) => drawJob(ctx, job), width);
}

/** A worker that does not answer within this is taken as stuck: "Generando imagen…" must end. */
const WORKER_ANSWER_MS = 15_000;

function inWorker(w: Worker, job: PictureJob, width: number): Promise<MadePicture> {
  const id = nextId++;
  return new Promise<MadePicture>((resolve, reject) => {
    const stuck = setTimeout(() => giveUp(new Error('el trabajador de imágenes no respondió')), WORKER_ANSWER_MS);
    const settled = (run: () => void) => {
      clearTimeout(stuck);
      run();
    };
    waiting.set(id, { resolve: (made) => settled(() => resolve(made)), reject: (err) => settled(() => reject(err)) });
    const message: ToWorker = { kind: 'draw', id, job: slimJob(job), previewWidth: width };
    w.postMessage(message);
  });
}

/** The picture as JPEG bytes, and a JPEG of its preview `width` device pixels wide when that is narrower (0: none). */
export async function makePicture(job: PictureJob, width: number): Promise<MadePicture> {
  const w = started();
  if (!w) return onPage(job, width);
  try {
    return await inWorker(w, job, width);
  } catch (err) {
    // A worker that cannot draw (an OffscreenCanvas without text, say) would fail every time.
    if (!broken) giveUp(err);
    return onPage(job, width);
  }
}

/** The picture as JPEG bytes. */
export async function pictureBlob(job: PictureJob): Promise<Blob> {
  return (await makePicture(job, 0)).blob;
}

/** The picture, with the JPEG of its preview on this screen when that is narrower. */
export function pictureWithPreview(job: PictureJob): Promise<MadePicture> {
  return makePicture(job, previewWidth());
}
