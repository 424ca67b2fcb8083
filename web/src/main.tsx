import 'virtual:inter.css';
import './styles.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './session/App';
import { followTheme } from './session/theme';

// The theme goes on the root element before the first drawing, so the page never
// flashes in the wrong colours.
followTheme('auto');

const root = document.getElementById('root');
if (!root) throw new Error('falta el elemento #root');

createRoot(root).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
