// Rolldown plugin for bundles made outside Vite (the e2e page scripts, the
// browser benches): `import Make from './x?worker&inline'` as Vite builds it,
// a constructor of a worker whose script is bundled into the importing one.
import { rolldown } from 'rolldown';

const SUFFIX = '?worker&inline';
const PREFIX = '\0inline-worker:';

export function inlineWorker() {
  return {
    name: 'norvi:inline-worker',
    async resolveId(source, importer) {
      if (!source.endsWith(SUFFIX)) return null;
      const resolved = await this.resolve(source.slice(0, -SUFFIX.length), importer, { skipSelf: true });
      return resolved ? PREFIX + resolved.id : null;
    },
    async load(id) {
      if (!id.startsWith(PREFIX)) return null;
      const bundle = await rolldown({ input: id.slice(PREFIX.length), logLevel: 'warn' });
      const { output } = await bundle.generate({ format: 'iife' });
      await bundle.close();
      return (
        `const code = ${JSON.stringify(output[0].code)};\n` +
        'export default function InlineWorker(options) {\n' +
        "  const url = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));\n" +
        '  try {\n    return new Worker(url, options);\n  } finally {\n    URL.revokeObjectURL(url);\n  }\n}\n'
      );
    },
  };
}
