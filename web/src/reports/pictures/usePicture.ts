// A report picture kept current for a screen: drawn again whenever its key
// or its inputs change (see pictureMaker.ts and settle.ts). The tab that asks
// for it is not drawn again when a picture arrives: only the parts that show
// it follow the maker (usePictureView).
import { useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import type { MadePicture } from './previewJpeg';
import { PictureMaker, type Picture } from './pictureMaker';

/** The picture a screen asked for: its maker and what it must show. */
export interface PictureSource {
  maker: PictureMaker;
  key: string;
}

export interface PictureView {
  picture: Picture | null;
  /** The picture asked for is being made (none yet, or the one shown is of another day, month or option). */
  busy: boolean;
  /** The picture asked for could not be drawn. */
  failed: boolean;
}

/**
 * `key` names what the picture shows (a day and its options); `inputs` are
 * the values it is drawn from: a change of either draws it again. `make` is
 * null while its figures are still coming.
 */
export function usePicture(key: string, fileName: string, inputs: readonly unknown[], make: (() => Promise<MadePicture>) | null): PictureSource {
  const [maker] = useState(() => new PictureMaker());
  useEffect(() => {
    if (!make) return;
    // The first drawing waits like the others, so the page is drawn before its picture.
    maker.ask({ key, fileName, make });
    // `make` is made anew on every render; the inputs say when it draws something else.
  }, [maker, key, fileName, make === null, ...inputs]);
  useEffect(() => () => maker.stop(), [maker]);
  return useMemo(() => ({ maker, key }), [maker, key]);
}

/** The picture as shown now, following the maker. */
export function usePictureView({ maker, key }: PictureSource): PictureView {
  const snapshot = useSyncExternalStore(maker.subscribe, maker.getSnapshot);
  const failed = snapshot.failed === key;
  const picture = snapshot.picture;
  const busy = !failed && picture?.key !== key;
  return { picture, busy, failed };
}
