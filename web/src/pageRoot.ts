// The element both entries draw into. The page's loader (index.html) starts
// the script from the head, so it may run before the body has been read.
export async function pageRoot(): Promise<HTMLElement> {
  if (document.readyState === 'loading') {
    await new Promise((parsed) => document.addEventListener('DOMContentLoaded', parsed, { once: true }));
  }
  const root = document.getElementById('root');
  if (!root) throw new Error('falta el elemento #root');
  return root;
}
