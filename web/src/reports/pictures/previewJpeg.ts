// The preview's own JPEG. A preview shows at most 420 CSS pixels of the
// 1080-pixel-wide picture, and a browser decodes a new picture before the
// frame that shows it, a new sale's drawing with it: so where the preview is
// narrower than the picture (a PC), it gets a JPEG of its width, a sixth of
// the pixels to decode. A phone's screen is as wide as the picture.
import { PICTURE } from './canvasPieces';

/** A picture made: the JPEG to share, and the preview's when it is a smaller one. */
export interface MadePicture {
  blob: Blob;
  preview: Blob | null;
}

/** The preview's width in device pixels: the side column (at most 420 px) or the screen, whichever is narrower. */
export function previewWidth(): number {
  if (typeof window === 'undefined') return 0;
  return Math.ceil(Math.min(420, window.innerWidth) * (window.devicePixelRatio || 1));
}

/** The size of the preview of a picture `height` tall, or null when the picture is not wider than `width`. */
export function previewSize(height: number, width: number): { width: number; height: number } | null {
  if (width <= 0 || width >= PICTURE.width) return null;
  const w = Math.max(1, Math.round(width));
  return { width: w, height: Math.max(1, Math.round((height * w) / PICTURE.width)) };
}

type Ctx2d = Pick<CanvasRenderingContext2D, 'drawImage' | 'imageSmoothingEnabled' | 'imageSmoothingQuality'>;

/** Draws the whole picture scaled down onto a canvas of the preview's size. */
export function drawScaledDown(into: { width: number; height: number; getContext(kind: '2d'): unknown }, picture: HTMLCanvasElement | OffscreenCanvas): void {
  const ctx = into.getContext('2d') as Ctx2d | null;
  if (!ctx) throw new Error('sin canvas para la vista previa');
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  ctx.drawImage(picture, 0, 0, into.width, into.height);
}
