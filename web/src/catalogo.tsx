// The public price list's own script (catalogo.js), loaded instead of the
// application when the page opens at "#catalogo" (index.html decides): a
// customer's phone downloads and runs only this view, the same component the
// application is built from. No session starts, so nothing asks who this is
// or opens the change stream, which only approved devices may read.
import 'virtual:inter.css';
import './catalogo.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { CatalogFeed } from './money/publicCatalog/catalogFeed';
import { PublicCatalog } from './money/publicCatalog/PublicCatalog';
import { pageRoot } from './pageRoot';
import { startTheme } from './session/themeStore';

// The answer index.html asked for is read now, while the page's root is found
// and React starts: when it is here by then, the first drawing has the cards.
const feed = new CatalogFeed();
feed.start();
// The theme goes on the root element before the first drawing.
startTheme();

createRoot(await pageRoot()).render(
  <StrictMode>
    <PublicCatalog feed={feed} />
  </StrictMode>,
);
