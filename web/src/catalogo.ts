// The public price list's own script (catalogo.js), loaded instead of the
// application when the page opens at "#catalogo" (index.html decides): a
// customer's phone downloads and runs only this view, drawn without React so
// that nothing but the view and the catalog stands between the page and its
// first cards. No session starts, so nothing asks who this is or opens the
// change stream, which only approved devices may read.
import 'virtual:inter.css';
import './catalogo.css';
import { CatalogFeed } from './money/publicCatalog/catalogFeed';
import { firstScreenful, mountPublicCatalog } from './money/publicCatalog/catalogView';
import { pageRoot } from './pageRoot';
import { followTheme, parseThemePref, THEME_KEY } from './session/theme';
import { readBrowserKey } from './session/state/storage';

// The catalog index.html asked for is taken now; when the page has read it
// already, the first drawing has the cards, else it says it is loading. Of a
// long list only the first screenful is read before that drawing.
const feed = new CatalogFeed({ first: firstScreenful() });
feed.start();
// The theme goes on the root element before the first drawing.
followTheme(parseThemePref(readBrowserKey('local', THEME_KEY)));

declare global {
  interface Window {
    /** Settled once the list's typeface is loaded (or cannot be): index.html starts it with the stylesheet. */
    __catalogFonts?: Promise<unknown>;
  }
}

const root = await pageRoot();
// Drawn in Inter from the start: a slow phone lays the first cards out once,
// rather than in a stand-in typeface first and again when Inter is in.
await window.__catalogFonts;
mountPublicCatalog(root, feed);
