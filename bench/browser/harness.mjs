// What the browser benches share: the web folder's packages, a server on a
// copy of a data folder, Debian's Chromium, bundling a page entry, the command
// line and the page set-up.
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const here = (p) => fileURLToPath(new URL(p, import.meta.url));
const webRequire = createRequire(here('../../web/package.json'));
export const { chromium } = webRequire('playwright-core');
const { rolldown } = await import(pathToFileURL(webRequire.resolve('rolldown')).href);
const { inlineWorker } = await import(pathToFileURL(here('../../web/tools/inlineWorker.mjs')).href);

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

/** Starts the server (`executable`, else this build's) on a copy of `dataDir` (benches write) placed in `scratch`. */
export async function startServerOnCopy(dataDir, scratch, label, executable = binary) {
  const dir = join(scratch, label);
  cpSync(dataDir, dir, { recursive: true });
  const port = await freePort();
  // Outside services point at a closed local port: nothing leaves the machine.
  const env = { ...process.env, TINDARO_CDN: 'http://127.0.0.1:1', TINDARO_PHOTOS: 'http://127.0.0.1:1' };
  const child = spawn(executable, ['--serve', '--port', String(port), '--data', dir], { stdio: 'ignore', env });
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
    plugins: [inlineWorker()],
    resolve: { modules: ['node_modules', here('../../web/node_modules')] },
    transform: { jsx: { runtime: 'automatic' }, define: { 'process.env.NODE_ENV': '"production"' } },
  });
  const code = (await b.generate({ format: 'iife' })).output[0].code;
  await b.close();
  return code;
}

/**
 * The command line every page bench takes: `[HISTORY_DIR] [rounds]`. Without a
 * history folder a year is generated into the scratch folder.
 */
export function benchSetup(name, defaultRounds) {
  const [historyArg, roundsArg = String(defaultRounds)] = process.argv.slice(2);
  const scratch = mkdtempSync(join(tmpdir(), `norvi-bench-${name}-`));
  const history = historyArg ?? join(scratch, 'history');
  if (!historyArg) execFileSync('node', [here('../history/generate.mjs'), history], { stdio: 'inherit' });
  const emptyDir = join(scratch, 'empty-src');
  mkdirSync(emptyDir);
  return { historyArg, rounds: Number(roundsArg), scratch, history, emptyDir };
}

/** Opens the server's page with the bench's own build of the application in place of the served one. */
export async function openBenchPage(page, base, script, label) {
  await page.route('**/app.js', (route) => route.fulfill({ contentType: 'text/javascript', body: '' }));
  await page.goto(`${base}/`);
  if (process.env.BENCH_VERBOSE) page.on('console', (m) => console.log(`  [${label}] ${m.text()}`));
  await page.addScriptTag({ content: script });
}

/** Runs `run(page)` on a page of a server started on a copy of `dataDir`. */
export async function measureOnCopy(browser, { dataDir, scratch, label, script, pageOptions, prepare, run }) {
  const server = await startServerOnCopy(dataDir, scratch, label);
  try {
    const page = await browser.newPage(pageOptions);
    if (prepare) await prepare(page);
    await openBenchPage(page, server.base, script, label);
    const result = await run(page);
    await page.close();
    return result;
  } finally {
    await server.stop();
  }
}

export const TRACE_CATEGORIES = ['devtools.timeline', 'blink.user_timing', 'v8.execute', 'disabled-by-default-devtools.timeline'];

/** A desktop window, and a phone (390×844, touch) whose CPU is slowed down 4×. */
export const SCREEN_DEVICES = [
  ['escritorio 1280×800', { viewport: { width: 1280, height: 800 } }, 1],
  ['teléfono 390×844, CPU ÷4', { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, 4],
];

/** A screen bench's page on one device, set up (at full speed), then with its CPU slowed down. */
export async function openScreen(browser, base, script, { label, options, slowdown, setup }) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  await openBenchPage(page, base, script, label);
  const cdp = await context.newCDPSession(page);
  await page.evaluate(setup);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  return { context, page, cdp };
}

/**
 * Times one screen bench on one device: `setup` (a page function, not timed,
 * at full speed), then `run` with the CPU slowed down. BENCH_PROFILE=FILE
 * saves a CPU profile of the slowed rounds (.cpuprofile); BENCH_TRACE=FILE a
 * Chromium trace of them (style, layout and paint included; the steps are
 * user timings: bench/browser/traceSteps.mjs sums each). A FILE with %d in its
 * name records every device, %d standing for its slowdown (1: the PC).
 */
export async function measureScreen(browser, base, script, { label, options, slowdown, setup, run, rounds }) {
  const { context, page, cdp } = await openScreen(browser, base, script, { label, options, slowdown, setup });
  const recorded = (file) => file && (file.includes('%d') || slowdown > 1);
  const suffix = (file) => file.replace('%d', String(slowdown));
  const profiling = recorded(process.env.BENCH_PROFILE);
  if (profiling) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.start');
  }
  const tracing = recorded(process.env.BENCH_TRACE);
  if (tracing) await browser.startTracing(page, { path: suffix(process.env.BENCH_TRACE), categories: TRACE_CATEGORIES });
  const result = await page.evaluate(run, rounds);
  if (tracing) await browser.stopTracing();
  if (profiling) {
    const { profile } = await cdp.send('Profiler.stop');
    const { writeFileSync } = await import('node:fs');
    writeFileSync(suffix(process.env.BENCH_PROFILE), JSON.stringify(profile));
  }
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await cdp.send('HeapProfiler.collectGarbage');
  result.heapAfterGcMB = await page.evaluate(() => (performance.memory?.usedJSHeapSize ?? 0) / 1e6);
  await context.close();
  return result;
}
