// The tour's text appears two characters every 22 ms, as if Norvi Bot were
// saying it; a click shows it whole, and so does a preference for less motion.
import { useEffect, useState } from 'react';

const STEP_CHARS = 2;
const EVERY_MS = 22;

function reducedMotion(): boolean {
  return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
}

/** `key` restarts the reveal (the step). */
export function useRevealedText(text: string, key: unknown) {
  const [state, setState] = useState({ key, count: reducedMotion() ? text.length : 0 });
  const count = state.key === key ? state.count : reducedMotion() ? text.length : 0;
  if (state.key !== key) setState({ key, count });
  const chars = Array.from(text);
  const done = count >= chars.length;
  useEffect(() => {
    if (done) return;
    const timer = setInterval(() => setState((s) => ({ key: s.key, count: s.count + STEP_CHARS })), EVERY_MS);
    return () => clearInterval(timer);
  }, [done, key]);
  return {
    shown: done ? text : chars.slice(0, count).join(''),
    done,
    showAll: () => setState({ key, count: chars.length }),
  };
}
