// The picture worker: draws report pictures on an OffscreenCanvas and encodes
// them, so that neither the drawing nor the JPEG encoding (tens of
// milliseconds for a 1080 × 1900 picture) holds up the page while sales come in.
// The page sends first the typeface and the shop's zone (fonts and module
// state are per thread), then one job at a time; it gets back the JPEG and,
// when the preview is narrower than the picture, the preview's (previewJpeg.ts).
import { setShopZone, type ZoneRules } from '../../session/records/zone';
import { PICTURE } from './canvasPieces';
import { drawJob, jobHeight, type PictureJob } from './pictureJob';
import { drawScaledDown, previewSize, type MadePicture } from './previewJpeg';

export interface FontSource {
  /** The @font-face src descriptor, as the stylesheet gives it. */
  source: string;
  weight: string;
}

export type ToWorker =
  | { kind: 'start'; fonts: FontSource[]; zone: ZoneRules | null }
  /** `previewWidth` in device pixels; 0 for the picture's JPEG alone. */
  | { kind: 'draw'; id: number; job: PictureJob; previewWidth: number };
export type FromWorker = ({ id: number } & MadePicture) | { id: number; error: string };

interface WorkerScope {
  fonts?: { add(face: FontFace): void };
  onmessage: ((event: MessageEvent<ToWorker>) => void) | null;
  postMessage(message: FromWorker): void;
}

const scope = self as unknown as WorkerScope;
let fontsReady: Promise<unknown> = Promise.resolve();
// A browser whose workers take no typefaces would draw in another font than
// the page: it fails here, and the page draws the pictures itself.
const takesFonts = scope.fonts !== undefined && typeof FontFace !== 'undefined';

async function draw(job: PictureJob, previewWidth: number): Promise<MadePicture> {
  if (!takesFonts) throw new Error('el trabajador no carga tipografías');
  await fontsReady;
  const height = jobHeight(job);
  const canvas = new OffscreenCanvas(PICTURE.width, height);
  const ctx = canvas.getContext('2d');
  if (!ctx) throw new Error('sin canvas en el trabajador');
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(0, 0, PICTURE.width, height);
  drawJob(ctx, job);
  const jpeg = (c: OffscreenCanvas) => c.convertToBlob({ type: 'image/jpeg', quality: PICTURE.quality });
  const size = previewSize(height, previewWidth);
  const small = size ? new OffscreenCanvas(size.width, size.height) : null;
  if (small) drawScaledDown(small, canvas);
  const [blob, preview] = await Promise.all([jpeg(canvas), small ? jpeg(small) : null]);
  return { blob, preview };
}

scope.onmessage = ({ data }) => {
  if (data.kind === 'start') {
    setShopZone(data.zone);
    if (!takesFonts) return;
    const faces = data.fonts.map((f) => new FontFace('Inter', f.source, { weight: f.weight }));
    for (const face of faces) scope.fonts?.add(face);
    // A typeface that does not load leaves the fallback fonts, as on the page.
    fontsReady = Promise.all(faces.map((f) => f.load())).catch(() => undefined);
    return;
  }
  const { id, job, previewWidth } = data;
  draw(job, previewWidth).then(
    ({ blob, preview }) => scope.postMessage({ id, blob, preview }),
    (err: unknown) => scope.postMessage({ id, error: err instanceof Error ? err.message : String(err) }),
  );
};
