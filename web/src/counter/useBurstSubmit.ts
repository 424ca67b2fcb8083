import { useCallback, useEffect, useRef } from 'react';
import { AUTO_SUBMIT_MS, BURST_IDLE, burstStep } from './burst';

/**
 * Watches the scan box's changes and submits a reader's burst by itself.
 * Call onChange with every new text; cancel when Enter submits first.
 */
export function useBurstSubmit(submit: (text: string) => void): {
  onChange: (text: string) => void;
  cancel: () => void;
} {
  const state = useRef(BURST_IDLE);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const submitRef = useRef(submit);

  useEffect(() => {
    submitRef.current = submit;
  });

  const cancel = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  }, []);

  const onChange = useCallback(
    (text: string) => {
      const step = burstStep(state.current, text, performance.now());
      state.current = step.state;
      cancel(); // every change restarts the wait, and a text that no longer qualifies drops it
      if (step.autoSubmit) {
        timer.current = setTimeout(() => {
          timer.current = null;
          submitRef.current(text);
        }, AUTO_SUBMIT_MS);
      }
    },
    [cancel],
  );

  useEffect(() => cancel, [cancel]);

  return { onChange, cancel };
}
