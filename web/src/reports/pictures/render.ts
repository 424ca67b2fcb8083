// A report picture as JPEG bytes: a white canvas of the picture's size, drawn
// once the typeface is ready, then encoded.
import { PICTURE, type Ctx } from './canvasPieces';
import { drawScaledDown, previewSize, type MadePicture } from './previewJpeg';

let fontsLoading: Promise<unknown> | undefined;

/**
 * The typeface loads on first use; a canvas does not wait for it, so each
 * weight is asked for before the first drawing. Without it (or if it never
 * loads) the drawing uses the fallback fonts.
 */
function fontsReady(): Promise<unknown> {
  if (typeof document === 'undefined' || !document.fonts) return Promise.resolve();
  fontsLoading ??= Promise.all([400, 600, 700].map((w) => document.fonts.load(`${w} 24px Inter`, 'Aá$0'))).catch(() => undefined);
  return fontsLoading;
}

function paint(canvas: HTMLCanvasElement, height: number, draw: (ctx: Ctx) => void): void {
  // Setting a size clears the canvas even when unchanged: only a new size is set.
  if (canvas.width !== PICTURE.width) canvas.width = PICTURE.width;
  if (canvas.height !== height) canvas.height = height;
  const ctx = canvas.getContext('2d');
  if (!ctx) throw new Error('el navegador no dibuja en canvas');
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(0, 0, PICTURE.width, height);
  draw(ctx);
}

/** A new canvas of the picture's width and this height, white, with the drawing on it. */
export async function drawnCanvas(height: number, draw: (ctx: Ctx) => void): Promise<HTMLCanvasElement> {
  await fontsReady();
  const canvas = document.createElement('canvas');
  paint(canvas, height, draw);
  return canvas;
}

// One canvas for every JPEG, and one for every preview: a picture is some
// megabytes of pixels, and the encoder takes its copy when asked, so the next
// drawing may reuse them.
let shared: HTMLCanvasElement | undefined;
let sharedPreview: HTMLCanvasElement | undefined;

function jpeg(canvas: HTMLCanvasElement): Promise<Blob> {
  return new Promise((resolve, reject) =>
    canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no se pudo codificar la imagen'))), 'image/jpeg', PICTURE.quality),
  );
}

/** The JPEG, and the preview's when `previewWidth` (device pixels) is narrower than the picture. */
export async function pictureJpeg(height: number, draw: (ctx: Ctx) => void, previewWidth = 0): Promise<MadePicture> {
  await fontsReady();
  shared ??= document.createElement('canvas');
  const canvas = shared;
  paint(canvas, height, draw);
  const size = previewSize(height, previewWidth);
  let small: HTMLCanvasElement | null = null;
  if (size) {
    small = sharedPreview ??= document.createElement('canvas');
    small.width = size.width;
    small.height = size.height;
    drawScaledDown(small, canvas);
  }
  const [blob, preview] = await Promise.all([jpeg(canvas), small ? jpeg(small) : null]);
  return { blob, preview };
}
