// Bundles a browser-side entry of e2e/ (TypeScript, with its imports) into one
// classic script that a test can add to a page served by the real server.
import { rolldown } from 'rolldown';
import { fileURLToPath } from 'node:url';
import { inlineWorker } from '../tools/inlineWorker.mjs';

const built = new Map<string, Promise<string>>();

export function pageScript(entry: string): Promise<string> {
  let code = built.get(entry);
  if (!code) {
    code = (async () => {
      const bundle = await rolldown({ input: fileURLToPath(new URL(entry, import.meta.url)), logLevel: 'warn', plugins: [inlineWorker()] });
      const { output } = await bundle.generate({ format: 'iife' });
      await bundle.close();
      return output[0].code;
    })();
    built.set(entry, code);
  }
  return code;
}
