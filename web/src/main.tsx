import 'virtual:inter.css';
import './styles.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { parts } from './app/parts';
import { DataLayer } from './data/dataLayer';
import { pageOutbox } from './data/pageOutbox';
import { pageRoot } from './pageRoot';
import { App } from './session/App';
import { Session } from './session/state/session';
import { startTheme } from './session/themeStore';

// The theme goes on the root element before the first drawing, so the page never
// flashes in the wrong colours.
startTheme();

// A customer's phone at "#catalogo" never gets here: the page loads the price
// list's own script instead (index.html, catalogo.ts).
// The page always works against the shop's PC that served it, and keeps what
// it writes on the device until the PC has it.
const session = new Session({ layer: new DataLayer(pageOutbox()) });
void session.start();

createRoot(await pageRoot()).render(
  <StrictMode>
    <App session={session} parts={parts} />
  </StrictMode>,
);
