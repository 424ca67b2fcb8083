// The server embeds exactly five generated files next to the hand-written
// index.html, made by two builds into one folder (scripts/build.mjs runs both):
// the application (app.js, app.css and xlsx.js) and, in the mode "catalogo",
// the public price list a customer's phone loads instead (catalogo.js and
// catalogo.css; the page picks by its fragment). So each build starts from its
// script entry (never from index.html), keeps everything in one chunk and one
// stylesheet, inlines every asset, and copies nothing else into the folder. The
// one split is the spreadsheet reader, loaded only when somebody imports an
// Excel file, so the application's first load does not carry it.
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import type { Plugin } from 'vite';
import { interFont } from './tools/interFont.ts';

const ENTRIES = {
  app: { input: 'src/main.tsx', files: 'app.css, app.js, xlsx.js' },
  catalogo: { input: 'src/catalogo.ts', files: 'catalogo.css, catalogo.js' },
};

// Fails the build when anything but the embedded files would be written.
function onlyEmbeddedFiles(files: string): Plugin {
  return {
      name: 'norvi:only-embedded-files',
      apply: 'build',
      enforce: 'post',
      writeBundle(_options, bundle) {
        const names = Object.keys(bundle).sort().join(', ');
        if (names !== files) this.error(`the build must write only ${files}, not: ${names}`);
      },
    };
  }

  export default defineConfig(({ mode }) => {
    const name = mode === 'catalogo' ? 'catalogo' : 'app';
    const entry = ENTRIES[name];
    return {
    plugins: [interFont(), react(), tailwindcss(), onlyEmbeddedFiles(entry.files)],
    publicDir: false,
    build: {
      outDir: 'dist',
      emptyOutDir: true,
      target: 'es2022',
      cssCodeSplit: false,
      modulePreload: false,
      assetsInlineLimit: Number.MAX_SAFE_INTEGER,
      reportCompressedSize: true,
      rolldownOptions: {
        input: entry.input,
        output: {
          format: 'es',
          entryFileNames: `${name}.js`,
          assetFileNames: (asset) =>
            asset.names.some((n) => n.endsWith('.css')) ? `${name}.css` : 'assets/[name][extname]',
          chunkFileNames: '[name].js',
        },
      },
    },
    test: {
      include: ['src/**/*.test.{ts,tsx}'],
      environment: 'node',
    },
  };
});
