// Brings a part of a page into view once that page has drawn it: a notice that
// opens another page at one of its sections, not at its top.

/** Scrolls to the element with `id` as soon as it exists, looking for at most `ms`. */
export function scrollWhenShown(id: string, ms = 2000): void {
  const until = performance.now() + ms;
  const look = () => {
    const el = document.getElementById(id);
    if (el) {
      el.scrollIntoView({ block: 'start' });
      return;
    }
    if (performance.now() < until) requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}
