// Product pictures from outside: the photo lookup by barcode against the food
// products service, and reading an uploaded image shrunk to a JPEG data address.

declare global {
  interface Window {
    /** Base address of the product photo service; the public one when unset. */
    __NORVI_PHOTO_BASE__?: string;
  }
}

const PUBLIC_PHOTO_BASE = 'https://world.openfoodfacts.org';

/**
 * Base address of the photo service. The page may carry another one (a
 * server-set window variable) so a shop, or a test, can point it elsewhere.
 */
export function photoBase(): string {
  const set = typeof window !== 'undefined' ? window.__NORVI_PHOTO_BASE__ : undefined;
  return (typeof set === 'string' && set !== '' ? set : PUBLIC_PHOTO_BASE).replace(/\/+$/, '');
}

const FIELDS = 'image_front_url,image_front_small_url,image_url';
const TIMEOUT_MS = 7000;

/** The picture address of a code, '' for none; throws on network or service failure. */
export async function lookupPhoto(code: string, fetchFn: typeof fetch = fetch, base = photoBase()): Promise<string> {
  if (!/^\d{8,14}$/.test(code)) return '';
  const url = `${base}/api/v2/product/${code}.json?fields=${encodeURIComponent(FIELDS)}`;
  const res = await fetchFn(url, { signal: AbortSignal.timeout(TIMEOUT_MS) });
  if (res.status === 404) return '';
  if (!res.ok) throw new Error(`estado ${res.status}`);
  const body = (await res.json()) as { status?: unknown; product?: Record<string, unknown> } | null;
  if (!body || body.status !== 1) return '';
  const p = body.product ?? {};
  for (const key of ['image_front_url', 'image_front_small_url', 'image_url']) {
    const v = p[key];
    if (typeof v === 'string' && v !== '') return v;
  }
  return '';
}

/** Output size of a picture shrunk to a largest side: never enlarged, at least 1 px. */
export function shrunkSize(width: number, height: number, largest: number): { width: number; height: number } {
  const scale = Math.min(1, largest / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** Reads an image file into a JPEG data address whose largest side is at most `largest`. */
export async function readPhotoFile(file: Blob, largest: number): Promise<string> {
  let bitmap: ImageBitmap;
  try {
    bitmap = await createImageBitmap(file);
  } catch {
    throw new Error('No se pudo leer la imagen');
  }
  const size = shrunkSize(bitmap.width, bitmap.height, largest);
  const canvas = document.createElement('canvas');
  canvas.width = size.width;
  canvas.height = size.height;
  const ctx = canvas.getContext('2d');
  if (!ctx) throw new Error('No se pudo leer la imagen');
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, size.width, size.height);
  ctx.drawImage(bitmap, 0, 0, size.width, size.height);
  bitmap.close();
  return canvas.toDataURL('image/jpeg', 0.8);
}
