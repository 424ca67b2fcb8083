// Work that can wait for the page to have drawn what it has and to be idle:
// a slow phone draws and answers a tap first. It still runs soon, and where
// the browser has no idle callback, after a short pause. The work is told how
// many milliseconds of the idle moment are left, so long work can do more
// while nothing else waits.
export type IdleWork = (msLeft: () => number) => void;

export function whenIdle(work: IdleWork): void {
  if (typeof requestIdleCallback === 'function') requestIdleCallback((deadline) => work(() => deadline.timeRemaining()), { timeout: 500 });
  else setTimeout(() => work(() => 0), 50);
}
