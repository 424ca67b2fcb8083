import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import { startLiveReader, type LiveReader } from './liveReader';

export type LiveReaderStatus = 'idle' | 'starting' | 'reading' | 'failed';

export interface LiveReaderState {
  status: LiveReaderStatus;
  /** Why the camera did not open, when it failed. */
  error: unknown;
  hasTorch: boolean;
}

const IDLE: LiveReaderState = { status: 'idle', error: null, hasTorch: false };

/**
 * Runs the live reader on the video element while `active` is true and stops it
 * (closing the camera) when it turns false or the component goes away. onCode may
 * change between renders; the latest one is called.
 */
export function useLiveReader(
  video: RefObject<HTMLVideoElement | null>,
  onCode: (code: string) => void,
  active: boolean,
): LiveReaderState & { setTorch: (on: boolean) => void } {
  const [state, setState] = useState<LiveReaderState>(IDLE);
  const onCodeRef = useRef(onCode);
  const readerRef = useRef<LiveReader | null>(null);

  useEffect(() => {
    onCodeRef.current = onCode;
  });

  useEffect(() => {
    const element = video.current;
    if (!active || !element) {
      setState(IDLE);
      return;
    }
    let cancelled = false;
    setState({ status: 'starting', error: null, hasTorch: false });
    startLiveReader(element, (code) => onCodeRef.current(code)).then(
      (reader) => {
        if (cancelled) {
          reader.stop(); // the page moved on while the camera was opening
          return;
        }
        readerRef.current = reader;
        setState({ status: 'reading', error: null, hasTorch: reader.hasTorch });
      },
      (error: unknown) => {
        if (!cancelled) setState({ status: 'failed', error, hasTorch: false });
      },
    );
    return () => {
      cancelled = true;
      readerRef.current?.stop();
      readerRef.current = null;
    };
  }, [active, video]);

  const setTorch = useCallback((on: boolean) => {
    void readerRef.current?.setTorch(on);
  }, []);

  return { ...state, setTorch };
}
