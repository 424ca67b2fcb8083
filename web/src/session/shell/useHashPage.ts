// The current page lives in the address's fragment ("#inventario"): moving to a
// page adds a history entry, so the browser's and the phone's Back and Forward
// move between pages instead of leaving the application.
import { useCallback, useEffect, useState } from 'react';
import { pageFromHash, pageHash, type PageId } from './pages';

/** The fragment of the public price catalog; the page's loader decides on it once, when the page loads (index.html). */
export const CATALOG_HASH = '#catalogo';

export function useHashPage(): {
  /** The page the address asks for (possibly one this person may not open). */
  requested: string;
  /** Moves to a page, as a new history entry. */
  go: (page: PageId) => void;
  /** Shows a page in place of the one asked for, replacing the entry (a page this person may not open). */
  settle: (page: PageId) => void;
} {
  const [requested, setRequested] = useState(() => pageFromHash(location.hash));

  useEffect(() => {
    const follow = () => {
      // Typed into the address while the application runs: the catalog is a page load of its own, with its own script.
      if (location.hash === CATALOG_HASH) location.reload();
      else setRequested(pageFromHash(location.hash));
    };
    window.addEventListener('popstate', follow);
    window.addEventListener('hashchange', follow);
    return () => {
      window.removeEventListener('popstate', follow);
      window.removeEventListener('hashchange', follow);
    };
  }, []);

  const go = useCallback((page: PageId) => {
    if (location.hash !== pageHash(page)) history.pushState(null, '', pageHash(page));
    setRequested(page);
  }, []);

  const settle = useCallback((page: PageId) => {
    if (location.hash !== '' && location.hash !== pageHash(page)) history.replaceState(null, '', pageHash(page));
    setRequested(page);
  }, []);

  return { requested, go, settle };
}
