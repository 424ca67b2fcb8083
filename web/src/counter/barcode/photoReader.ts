// Reading a code from a photo file: the browser's detector, then the own
// decoder, then ZXing, each at a few sizes, first valid code wins.
import { decodeImage } from './decodeImage';
import { firstValidCode, type Attempt } from './firstValidCode';
import { nativeDetector } from './nativeDetector';
import { pixelsOf, scaledCopy, type Picture } from './scaledCopy';
import { zxingReader } from './zxing';

const NATIVE_SIZES = [1600, 2400, 1000];
const OWN_SIZES = [1600, 1000, 2400, 700];
const OWN_MAX_ENLARGE = 2;
const ZXING_SIZES = [1600, 1000, 2400];
const JPEG_QUALITY = 0.92;
const IMAGE_URL_LIFETIME_MS = 5000;

/** The code in the photo, or null when no decoder finds a valid one. */
export async function readPhoto(file: Blob): Promise<string | null> {
  let picture: Picture;
  try {
    picture = await loadPicture(file);
  } catch {
    return null; // not an image the browser can open
  }
  const detector = await nativeDetector();
  return firstValidCode(attempts(picture, detector));
}

function* attempts(
  picture: Picture,
  detector: Awaited<ReturnType<typeof nativeDetector>>,
): Generator<Attempt> {
  if (detector) {
    for (const size of NATIVE_SIZES) {
      yield async () => {
        const canvas = scaledCopy(picture, size);
        return canvas ? (await detector.detect(canvas)).map((b) => b.rawValue) : [];
      };
    }
  }
  for (const size of OWN_SIZES) {
    yield () => {
      const canvas = scaledCopy(picture, size, OWN_MAX_ENLARGE);
      const pixels = canvas && pixelsOf(canvas);
      const code = pixels && decodeImage(pixels);
      return code ? [code] : [];
    };
  }
  const zxing = zxingReader();
  if (zxing) {
    for (const size of ZXING_SIZES) {
      yield async () => {
        const canvas = scaledCopy(picture, size);
        if (!canvas) return [];
        const result = await zxing.decodeFromImageUrl(canvas.toDataURL('image/jpeg', JPEG_QUALITY));
        return [result.getText()];
      };
    }
  }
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
