// Builds the files the server embeds: the application, then the public price
// list, into one folder (vite.config.ts).
//   node scripts/build.mjs [--outDir DIR] [--emptyOutDir]
import { build } from 'vite';

const args = process.argv.slice(2);
const at = args.indexOf('--outDir');
const outDir = at >= 0 && args[at + 1] ? args[at + 1] : 'dist';

// The first build empties the folder (its configured default); the second adds to it.
await build({ mode: 'production', build: { outDir } });
await build({ mode: 'catalogo', build: { outDir, emptyOutDir: false } });
