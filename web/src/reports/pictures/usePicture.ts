// A report picture kept current for a screen: drawn again whenever its key
// or its inputs change (see pictureMaker.ts and settle.ts).
import { useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import { PictureMaker, type Picture } from './pictureMaker';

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
export function usePicture(key: string, fileName: string, inputs: readonly unknown[], make: (() => Promise<Blob>) | null): PictureView {
  const [maker] = useState(() => new PictureMaker());
  const snapshot = useSyncExternalStore(maker.subscribe, maker.getSnapshot);
  useEffect(() => {
    if (!make) return;
    // The first drawing waits like the others, so the page is drawn before its picture.
    maker.ask({ key, fileName, make });
    // `make` is made anew on every render; the inputs say when it draws something else.
  }, [maker, key, fileName, make === null, ...inputs]);
  useEffect(() => () => maker.stop(), [maker]);
  const failed = snapshot.failed === key;
  const picture = snapshot.picture;
  const busy = !failed && picture?.key !== key;
  // The same view while the picture is the same: the previews are not drawn again for a change of the figures alone.
  return useMemo(() => ({ picture, busy, failed }), [picture, busy, failed]);
}
