// The server embeds exactly three generated files, dist/app.js, dist/app.css and
// dist/xlsx.js, next to the hand-written index.html. So the build starts from the
// script entry (never from index.html), keeps everything in one chunk and one
// stylesheet, inlines every asset, and copies nothing else into dist. The one
// split is the spreadsheet reader, loaded only when somebody imports an Excel
// file, so the application's first load does not carry it.
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import type { Plugin } from 'vite';
import { interFont } from './tools/interFont.ts';

// Fails the build when anything but the embedded files would be written.
function onlyAppFiles(): Plugin {
  return {
    name: 'norvi:only-app-files',
    apply: 'build',
    enforce: 'post',
    writeBundle(_options, bundle) {
      const names = Object.keys(bundle).sort().join(', ');
      if (names !== 'app.css, app.js, xlsx.js') this.error(`the build must write only app.css, app.js and xlsx.js, not: ${names}`);
    },
  };
}

export default defineConfig({
  plugins: [interFont(), react(), tailwindcss(), onlyAppFiles()],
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
      input: 'src/main.tsx',
      output: {
        format: 'es',
        entryFileNames: 'app.js',
        assetFileNames: (asset) =>
          asset.names.some((n) => n.endsWith('.css')) ? 'app.css' : 'assets/[name][extname]',
        chunkFileNames: '[name].js',
      },
    },
  },
  test: {
    include: ['src/**/*.test.{ts,tsx}'],
    environment: 'node',
  },
});
