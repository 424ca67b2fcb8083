// Runs a task once the browser has painted the current frame. The counter's
// tones go through here: the first audio context of a page can take hundreds of
// milliseconds to open, and the cart line must be on screen before that.
export function afterPaint(task: () => void): void {
  if (typeof requestAnimationFrame !== 'function') {
    setTimeout(task, 0);
    return;
  }
  requestAnimationFrame(() => setTimeout(task, 0));
}
