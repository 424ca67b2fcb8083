// Vite plugin that provides the virtual stylesheet "virtual:inter.css": the Inter
// typeface in weights 400, 600 and 700, cut down to the characters the application
// writes and embedded as WOFF2 data URLs, so the page looks the same on every
// device without internet access and the build emits no separate font files.
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import type { Plugin } from 'vite';
import subsetFont from 'subset-font';

const require = createRequire(import.meta.url);

const VIRTUAL_ID = 'virtual:inter.css';
// Resolved without the usual "\0" prefix so that Vite's CSS pipeline handles it.
const RESOLVED_ID = '/__virtual_inter.css';

export const INTER_WEIGHTS = [400, 600, 700] as const;

function range(from: number, to: number): string {
  let s = '';
  for (let c = from; c <= to; c++) s += String.fromCodePoint(c);
  return s;
}

// Printable ASCII, the no-break space, the Spanish letters and signs (¡ ¿ º ª °) and
// the typographic marks the screens write: middle dot, times, guillemets, dashes,
// curly quotes, bullet, ellipsis, arrows, minus sign, check mark and euro sign.
// Other characters (in names people type) fall back to the system font.
export const INTER_CHARS =
  range(0x20, 0x7e) +
  '\u00a0¡¿áéíóúüñÁÉÍÓÚÜÑ°ºª·×÷«»' +
  '\u2013\u2014\u2018\u2019\u201c\u201d\u2022\u2026\u2190\u2191\u2192\u2193\u2212\u2713\u20ac';

// Kerning, ligatures, tabular figures (for columns of amounts) and case-sensitive
// punctuation. The other features (contextual and stylistic alternates, mark
// positioning for decomposed accents) would add about a third to each file.
const FEATURES = ['kern', 'liga', 'tnum', 'case'];

async function fontFace(weight: number): Promise<string> {
  const file = require.resolve(`@fontsource/inter/files/inter-latin-${weight}-normal.woff2`);
  const subset = await subsetFont(await readFile(file), INTER_CHARS, {
    targetFormat: 'woff2',
    keepFeatures: FEATURES,
  });
  return (
    `@font-face{font-family:"Inter";font-style:normal;font-weight:${weight};font-display:swap;` +
    `src:url(data:font/woff2;base64,${Buffer.from(subset).toString('base64')}) format("woff2")}`
  );
}

export function interFont(): Plugin {
  let css: Promise<string> | undefined;
  return {
    name: 'norvi:inter-font',
    enforce: 'pre',
    resolveId(id) {
      return id === VIRTUAL_ID ? RESOLVED_ID : undefined;
    },
    load(id) {
      if (id !== RESOLVED_ID) return undefined;
      css ??= Promise.all(INTER_WEIGHTS.map(fontFace)).then((faces) => faces.join('\n') + '\n');
      return css;
    },
  };
}
