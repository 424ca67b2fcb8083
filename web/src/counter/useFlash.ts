import { useCallback, useEffect, useRef, useState } from 'react';
import { afterPaint } from './afterPaint';
import type { Flash } from './flash';
import { COUNTER_GAIN, counterTone } from './tone';

/** The counter's flash message: shown with its tone, gone `ms` (3 s on the fast counter) after the latest one. */
export function useFlash(ms = 3000, volume = COUNTER_GAIN): { flash: Flash | null; showFlash: (flash: Flash) => void } {
  const [flash, setFlash] = useState<Flash | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const showFlash = useCallback((next: Flash) => {
    setFlash(next);
    afterPaint(() => counterTone(next.kind, volume));
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      timer.current = null;
      setFlash(null);
    }, ms);
  }, [ms, volume]);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  return { flash, showFlash };
}
