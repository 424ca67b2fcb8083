import { DETECTOR_FORMATS } from './formats';

// The browser's own barcode detector, where the browser has one (Chromium on
// Android and macOS; not Firefox, not Chromium on Linux or Windows).

export interface DetectedBarcode {
  rawValue: string;
  /** The symbol's corners, clockwise from the top left. */
  cornerPoints?: readonly { x: number; y: number }[];
}

export interface NativeDetector {
  detect(source: CanvasImageSource | ImageBitmap): Promise<DetectedBarcode[]>;
}

interface DetectorConstructor {
  new (options: { formats: string[] }): NativeDetector;
  getSupportedFormats?: () => Promise<string[]>;
}

let created: Promise<NativeDetector | null> | undefined;

/** The detector for the accepted formats the browser supports, or null; made once per page. */
export function nativeDetector(): Promise<NativeDetector | null> {
  created ??= createDetector();
  return created;
}

async function createDetector(): Promise<NativeDetector | null> {
  const Detector = (globalThis as { BarcodeDetector?: DetectorConstructor }).BarcodeDetector;
  if (typeof Detector !== 'function') return null;
  let formats: string[] = [...DETECTOR_FORMATS];
  try {
    if (typeof Detector.getSupportedFormats === 'function') {
      const supported = await Detector.getSupportedFormats();
      formats = formats.filter((f) => supported.includes(f));
    }
  } catch {
    // A browser that cannot say is taken to support them all.
  }
  if (formats.length === 0) return null;
  try {
    return new Detector({ formats });
  } catch {
    return null;
  }
}
