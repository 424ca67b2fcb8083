// What the screen benches do inside the page: wait for a state of the page,
// for the next drawn frame, type into an input, press a page's menu button.
import { now } from './timing';

/** Resolves once `ready` holds, checked on every change of the page. */
export function until(ready: () => boolean): Promise<void> {
  return new Promise((resolve) => {
    if (ready()) return resolve();
    const observer = new MutationObserver(() => {
      if (ready()) {
        observer.disconnect();
        resolve();
      }
    });
    observer.observe(document.body, { childList: true, subtree: true, attributes: true, characterData: true });
  });
}

/** Resolves after the next frame has been drawn: its animation frame, then the task after it. */
export function painted(): Promise<number> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(now()), 0)));
}

/** Types a text into a React input as a keyboard would leave it. */
export function setValue(input: HTMLInputElement, text: string): void {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set;
  setter?.call(input, text);
  input.dispatchEvent(new Event('input', { bubbles: true }));
}

export const visible = (el: Element) => (el as HTMLElement).offsetParent !== null;

/** The visible page button of the side bar or the phone bar. */
export function navButton(label: string): HTMLButtonElement {
  const found = [...document.querySelectorAll<HTMLButtonElement>('nav[aria-label="Secciones"] button')].find(
    (b) => visible(b) && b.textContent?.trim() === label,
  );
  if (!found) throw new Error(`no hay botón ${label}`);
  return found;
}
