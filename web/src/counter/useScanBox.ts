import { useState } from 'react';
import { SCAN_MAX } from '../session/records/limits';
import { useBurstSubmit } from './useBurstSubmit';

/**
 * A counter's scan box: its text, held to SCAN_MAX characters however it was
 * set, and a reader's burst submitted by itself. `cancelBurst` before Enter
 * submits, so a pending code is not added twice.
 */
export function useScanBox(submit: (value: string) => void): {
  text: string;
  setText: (text: string) => void;
  onText: (typed: string, at?: number) => void;
  cancelBurst: () => void;
} {
  const [text, setText] = useState('');
  const burst = useBurstSubmit(submit);
  const onText = (typed: string, at?: number) => {
    const value = typed.length > SCAN_MAX ? typed.slice(0, SCAN_MAX) : typed;
    setText(value);
    burst.onChange(value, at);
  };
  return { text, setText, onText, cancelBurst: burst.cancel };
}
