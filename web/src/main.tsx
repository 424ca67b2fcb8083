import 'virtual:inter.css';
import './styles.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { parts } from './app/parts';
import { DataLayer } from './data/dataLayer';
import { App } from './session/App';
import { CATALOG_HASH } from './session/shell/useHashPage';
import { Session } from './session/state/session';
import { startTheme } from './session/themeStore';

// The theme goes on the root element before the first drawing, so the page never
// flashes in the wrong colours.
startTheme();

const root = document.getElementById('root');
if (!root) throw new Error('falta el elemento #root');

// A customer's phone opening the price list: the public catalog alone, decided
// once at load. No session starts, so nothing asks who this is or opens the
// change stream, which only approved devices may read.
if (location.hash === CATALOG_HASH) {
  createRoot(root).render(
    <StrictMode>
      <parts.Catalog />
    </StrictMode>,
  );
} else {
  // The page always works against the shop's PC that served it.
  const session = new Session({ layer: new DataLayer() });
  void session.start();

  createRoot(root).render(
    <StrictMode>
      <App session={session} parts={parts} />
    </StrictMode>,
  );
}
