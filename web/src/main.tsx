import 'virtual:inter.css';
import './styles.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { parts } from './app/parts';
import { DataLayer } from './data/dataLayer';
import { App } from './session/App';
import { Session } from './session/state/session';
import { startTheme } from './session/themeStore';

// The theme goes on the root element before the first drawing, so the page never
// flashes in the wrong colours.
startTheme();

const root = document.getElementById('root');
if (!root) throw new Error('falta el elemento #root');

// The page always works against the shop's PC that served it.
const session = new Session({ layer: new DataLayer() });
void session.start();

createRoot(root).render(
  <StrictMode>
    <App session={session} parts={parts} />
  </StrictMode>,
);
