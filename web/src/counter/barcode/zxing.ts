import { ZXING_FORMATS } from './formats';

// The ZXing library, when the page loaded it from /vendor/zxing.js (the server
// caches it from the internet, so a shop without connection may not have it).

interface ZXingResult {
  getText(): string;
}

interface ZXingReader {
  decodeFromImageUrl(url: string): Promise<ZXingResult>;
}

interface ZXingLibrary {
  BrowserMultiFormatReader: new (hints?: Map<unknown, unknown>) => ZXingReader;
  DecodeHintType: { POSSIBLE_FORMATS: unknown; TRY_HARDER: unknown };
  BarcodeFormat: Record<string, unknown>;
}

/** A reader of image addresses for the accepted formats, trying hard; null without the library. */
export function zxingReader(): ZXingReader | null {
  const library = (globalThis as { ZXing?: ZXingLibrary }).ZXing;
  if (!library?.BrowserMultiFormatReader) return null;
  try {
    const hints = new Map<unknown, unknown>();
    hints.set(
      library.DecodeHintType.POSSIBLE_FORMATS,
      ZXING_FORMATS.map((name) => library.BarcodeFormat[name]).filter((f) => f !== undefined),
    );
    hints.set(library.DecodeHintType.TRY_HARDER, true);
    return new library.BrowserMultiFormatReader(hints);
  } catch {
    return null;
  }
}
