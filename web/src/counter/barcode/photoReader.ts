// Reading a code from a photo file: the file is opened, copies at the sizes the
// decoders ask for are drawn on canvases, and readPicture decides.
import { nativeDetector } from './nativeDetector';
import { readPicture, type PictureCopies } from './readPicture';
import { pixelsOf, scaledCopy, type Picture } from './scaledCopy';
import { zxingRows } from './zxing';

const IMAGE_URL_LIFETIME_MS = 5000;

/**
 * The code in the photo, or null when none is read twice or the photo shows
 * more than one code (the person then frames the one they mean).
 */
export async function readPhoto(file: Blob): Promise<string | null> {
  let picture: Picture;
  try {
    picture = await loadPicture(file);
  } catch {
    return null; // not an image the browser can open
  }
  const verdict = await readPicture(copiesOf(picture), { native: await nativeDetector(), library: zxingRows() });
  return verdict.kind === 'code' ? verdict.code : null;
}

function copiesOf(picture: Picture): PictureCopies {
  return {
    width: picture.width,
    height: picture.height,
    pixels(size, maxEnlarge) {
      const canvas = scaledCopy(picture, size, maxEnlarge);
      return canvas && pixelsOf(canvas);
    },
    image: (size) => scaledCopy(picture, size),
  };
}

/** The file as something a canvas can draw: a bitmap where the browser makes one, else an image element. */
async function loadPicture(file: Blob): Promise<Picture> {
  if (typeof createImageBitmap === 'function') {
    try {
      const bitmap = await createImageBitmap(file);
      return { source: bitmap, width: bitmap.width, height: bitmap.height };
    } catch {
      // Some formats decode only through an image element.
    }
  }
  const url = URL.createObjectURL(file);
  setTimeout(() => URL.revokeObjectURL(url), IMAGE_URL_LIFETIME_MS);
  const image = new Image();
  image.src = url;
  await image.decode();
  return { source: image, width: image.naturalWidth, height: image.naturalHeight };
}
