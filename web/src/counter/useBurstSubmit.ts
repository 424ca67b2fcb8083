import { useCallback, useEffect, useRef } from 'react';
import { AUTO_SUBMIT_MS, BURST_IDLE, burstStep } from './burst';

/**
 * Watches the scan box's changes and submits a reader's burst by itself.
 * Call onChange with every new text and, when known, the time its key happened:
 * a reader's keys that queued while the page was busy keep their short gaps.
 * Cancel when Enter submits first.
 */
export function useBurstSubmit(submit: (text: string) => void): {
  onChange: (text: string, at?: number) => void;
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
    (text: string, at?: number) => {
      const step = burstStep(state.current, text, at ?? performance.now());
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
