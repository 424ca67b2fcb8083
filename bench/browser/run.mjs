// Times the browser's data layer in Chromium against the real server: one
// stream operation's apply-and-notify with a year of history loaded versus an
// empty store (see README.md).
//
//   node bench/browser/run.mjs [HISTORY_DIR] [rounds=200]
//
// HISTORY_DIR holds a datos.json made by bench/history/generate.mjs; without
// it one is generated into a temporary folder. Needs build/tindaro (or
// TINDARO_BIN) and Debian's chromium (or CHROMIUM_PATH).
import { spawn, execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = (p) => fileURLToPath(new URL(p, import.meta.url));
const webRequire = createRequire(here('../../web/package.json'));
const { chromium } = webRequire('playwright-core');
const { rolldown } = await import(pathToFileURL(webRequire.resolve('rolldown')).href);

const [historyArg, roundsArg = '200'] = process.argv.slice(2);
const rounds = Number(roundsArg);
const binary = process.env.TINDARO_BIN ?? here('../../build/tindaro');
const chromiumPath = process.env.CHROMIUM_PATH ?? '/usr/lib/chromium/chromium';
if (!existsSync(binary)) throw new Error(`no existe el ejecutable ${binary}`);

const scratch = mkdtempSync(join(tmpdir(), 'norvi-bench-browser-'));
const history = historyArg ?? join(scratch, 'history');
if (!historyArg) execFileSync('node', [here('../history/generate.mjs'), history], { stdio: 'inherit' });

function freePort() {
  return new Promise((resolve) => {
    const srv = createServer().listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
  });
}

async function startServer(dataDir) {
  const port = await freePort();
  const child = spawn(binary, ['--serve', '--port', String(port), '--data', dataDir], { stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 600; i++) {
    try {
      if ((await fetch(`${base}/api/whoami`)).ok) return { base, child };
    } catch {}
    await new Promise((r) => setTimeout(r, 100));
  }
  child.kill('SIGKILL');
  throw new Error('el servidor no respondió');
}

const bundle = await rolldown({ input: here('page.ts'), logLevel: 'warn' });
const script = (await bundle.generate({ format: 'iife' })).output[0].code;
await bundle.close();

const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--enable-precise-memory-info'],
});

async function measure(label, dataDir) {
  // The bench writes: each store runs on a copy of its folder.
  const dir = join(scratch, label);
  cpSync(dataDir, dir, { recursive: true });
  const server = await startServer(dir);
  try {
    const page = await browser.newPage();
    await page.goto(`${server.base}/`);
    await page.addScriptTag({ content: script });
    const result = await page.evaluate((n) => window.runBench(n), rounds);
    await page.close();
    return result;
  } finally {
    server.child.kill('SIGTERM');
    await new Promise((r) => server.child.once('exit', r));
  }
}

const emptyDir = join(scratch, 'empty-src');
execFileSync('mkdir', ['-p', emptyDir]);
const runs = [
  ['vacío', await measure('empty', emptyDir)],
  ['un año', await measure('year', history)],
];
await browser.close();
rmSync(scratch, { recursive: true, force: true });

const ms = (x) => x.toFixed(3).padStart(9);
console.log(`\nChromium ${browser.version()}, ${rounds} operaciones por caso en tandas de 10 (ms por operación: mediana / p95 / media de las tandas)\n`);
for (const [label, r] of runs) {
  console.log(`${label}: ${r.docs} documentos, conexión y copia inicial ${r.loadMs.toFixed(0)} ms, heap ${r.heapMB.toFixed(0)} MB`);
  for (const [name, f] of Object.entries(r.cases)) {
    console.log(`  ${name.padEnd(24)} ${ms(f.median)} ${ms(f.p95)} ${ms(f.mean)}`);
  }
  const t = r.roundTrip;
  console.log(`  ${'POST → listener'.padEnd(24)} ${ms(t.median)} ${ms(t.p95)} ${ms(t.mean)}`);
}
