// Images handed to the decoders at a chosen size. Decoders work best when a
// module spans a few pixels: huge photos are shrunk, and small ones may be
// enlarged for the own decoder, whose thresholds need room between edges.

export interface Picture {
  source: CanvasImageSource;
  width: number;
  height: number;
}

/** A canvas holding the picture with its longer side at `size` (at most `maxEnlarge` times its own). */
export function scaledCopy(picture: Picture, size: number, maxEnlarge = 1): HTMLCanvasElement | null {
  const longer = Math.max(picture.width, picture.height);
  if (longer <= 0) return null;
  const factor = Math.min(size / longer, maxEnlarge);
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.round(picture.width * factor));
  canvas.height = Math.max(1, Math.round(picture.height * factor));
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) return null;
  context.imageSmoothingQuality = 'high';
  context.drawImage(picture.source, 0, 0, canvas.width, canvas.height);
  return canvas;
}

/** The canvas's pixels for the own decoder. */
export function pixelsOf(canvas: HTMLCanvasElement): ImageData | null {
  const context = canvas.getContext('2d', { willReadFrequently: true });
  return context ? context.getImageData(0, 0, canvas.width, canvas.height) : null;
}
