// What the browser benches share: the web folder's packages, a server on a
// copy of a data folder, Debian's Chromium, and bundling a page entry.
import { spawn } from 'node:child_process';
import { cpSync, existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const here = (p) => fileURLToPath(new URL(p, import.meta.url));
const webRequire = createRequire(here('../../web/package.json'));
export const { chromium } = webRequire('playwright-core');
const { rolldown } = await import(pathToFileURL(webRequire.resolve('rolldown')).href);

export const binary = process.env.TINDARO_BIN ?? here('../../build/tindaro');
export const chromiumPath = process.env.CHROMIUM_PATH ?? '/usr/lib/chromium/chromium';
if (!existsSync(binary)) throw new Error(`no existe el ejecutable ${binary}`);

export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--enable-precise-memory-info'],
  });
}

function freePort() {
  return new Promise((resolve) => {
    const srv = createServer().listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
  });
}

/** Starts the server on a copy of `dataDir` (benches write) placed in `scratch`. */
export async function startServerOnCopy(dataDir, scratch, label) {
  const dir = join(scratch, label);
  cpSync(dataDir, dir, { recursive: true });
  const port = await freePort();
  // Outside services point at a closed local port: nothing leaves the machine.
  const env = { ...process.env, TINDARO_CDN: 'http://127.0.0.1:1', TINDARO_PHOTOS: 'http://127.0.0.1:1' };
  const child = spawn(binary, ['--serve', '--port', String(port), '--data', dir], { stdio: 'ignore', env });
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 600; i++) {
    try {
      if ((await fetch(`${base}/api/whoami`)).ok) {
        const stop = async () => {
          child.kill('SIGTERM');
          await new Promise((r) => child.once('exit', r));
        };
        return { base, child, stop };
      }
    } catch {}
    await new Promise((r) => setTimeout(r, 100));
  }
  child.kill('SIGKILL');
  throw new Error('el servidor no respondió');
}

/** One classic script from a TypeScript (or TSX) entry, React in production mode. */
export async function bundle(entry) {
  const b = await rolldown({
    input: entry,
    logLevel: 'warn',
    resolve: { modules: ['node_modules', here('../../web/node_modules')] },
    transform: { jsx: { runtime: 'automatic' }, define: { 'process.env.NODE_ENV': '"production"' } },
  });
  const code = (await b.generate({ format: 'iife' })).output[0].code;
  await b.close();
  return code;
}
