// Work that can wait for the page to have drawn what it has and to be idle:
// a slow phone draws and answers a tap first. It still runs soon, and where
// the browser has no idle callback, after a short pause.
export function whenIdle(work: () => void): void {
  if (typeof requestIdleCallback === 'function') requestIdleCallback(() => work(), { timeout: 500 });
  else setTimeout(work, 50);
}
