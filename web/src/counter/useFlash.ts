import { useCallback, useEffect, useRef, useState } from 'react';
import { afterPaint } from './afterPaint';
import type { Flash } from './flash';
import { counterTone } from './tone';

const FLASH_MS = 3000;

/** The counter's flash message: shown with its tone, gone 3 s after the latest one. */
export function useFlash(): { flash: Flash | null; showFlash: (flash: Flash) => void } {
  const [flash, setFlash] = useState<Flash | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const showFlash = useCallback((next: Flash) => {
    setFlash(next);
    afterPaint(() => counterTone(next.kind));
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      timer.current = null;
      setFlash(null);
    }, FLASH_MS);
  }, []);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  return { flash, showFlash };
}
