// Shared fixtures for browser tests. Each worker starts the real executable on a free
// loopback port with a fresh data folder, waits until it answers, and points the
// tests' baseURL at it; at the end it stops the server and removes the folder.
//
//   import { test, expect } from './fixtures';
//   test('...', async ({ page, server }) => { await page.goto('/'); ... });
import { test as base, expect } from '@playwright/test';
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

/** The executable under test; TINDARO_BIN overrides the build tree's one. */
export const serverBinary =
  process.env.TINDARO_BIN ?? fileURLToPath(new URL('../../build/tindaro', import.meta.url));

export interface RunningServer {
  port: number;
  baseURL: string;
  dataDir: string;
  process: ChildProcess;
  /** Everything the process wrote to stdout and stderr so far. */
  output: () => string;
}

/** A port that is free right now on 127.0.0.1 (bind port 0, read it, close). */
export function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const srv = createServer();
    srv.unref();
    srv.on('error', reject);
    srv.listen(0, '127.0.0.1', () => {
      const addr = srv.address();
      if (addr === null || typeof addr === 'string') {
        srv.close();
        reject(new Error('no port'));
        return;
      }
      srv.close(() => resolve(addr.port));
    });
  });
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

function exited(child: ChildProcess): boolean {
  return child.exitCode !== null || child.signalCode !== null;
}

async function waitForWhoami(baseURL: string, child: ChildProcess, output: () => string, timeoutMs: number) {
  const deadline = Date.now() + timeoutMs;
  let last = '';
  while (Date.now() < deadline) {
    if (exited(child)) {
      throw new Error(`the server ended before answering (code ${child.exitCode}, signal ${child.signalCode}):\n${output()}`);
    }
    try {
      const res = await fetch(`${baseURL}/api/whoami`, { signal: AbortSignal.timeout(1000) });
      if (res.status === 200) return;
      last = `status ${res.status}`;
    } catch (err) {
      last = String(err);
    }
    await sleep(100);
  }
  throw new Error(`the server did not answer /api/whoami within ${timeoutMs} ms (${last}):\n${output()}`);
}

async function stop(child: ChildProcess): Promise<void> {
  if (exited(child)) return;
  const done = new Promise<void>((resolve) => child.once('exit', () => resolve()));
  child.kill('SIGTERM');
  const timer = setTimeout(() => {
    if (!exited(child)) child.kill('SIGKILL');
  }, 5000);
  await done;
  clearTimeout(timer);
}

/** The library CDN and the photo service point at a closed local port, so no test reaches out. */
const CLOSED_OUTSIDE = { TINDARO_CDN: 'http://127.0.0.1:1', TINDARO_PHOTOS: 'http://127.0.0.1:1' };
// The shop PC counts days by its own clock: Argentina's, like the browsers and
// the tests (playwright.config.ts), unless a test says otherwise.
const PC_CLOCK = { TZ: 'America/Argentina/Buenos_Aires' };

export interface StartOptions {
  /** Listen on this port instead of a free one (to start a server again where it was). */
  port?: number;
  /** Use this data folder instead of a fresh one; it is not removed when the start fails. */
  dataDir?: string;
  /** Variables added to the server's environment. */
  env?: Record<string, string>;
}

/** Starts the executable as a server; the caller must call stopServer. */
export async function startServer(extraArgs: string[] = [], options: StartOptions = {}): Promise<RunningServer> {
  if (!existsSync(serverBinary)) {
    throw new Error(`server executable not found: ${serverBinary} (build it first)`);
  }
  const dataDir = options.dataDir ?? (await mkdtemp(join(tmpdir(), 'norvi-e2e-')));
  const port = options.port ?? (await freePort());
  const child = spawn(
    serverBinary,
    ['--serve', '--port', String(port), '--data', dataDir, ...extraArgs],
    { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, ...CLOSED_OUTSIDE, ...PC_CLOCK, ...options.env } },
  );
  let log = '';
  child.stdout?.on('data', (d: Buffer) => (log += d.toString()));
  child.stderr?.on('data', (d: Buffer) => (log += d.toString()));
  const output = () => log;
  const baseURL = `http://127.0.0.1:${port}`;
  try {
    await waitForWhoami(baseURL, child, output, 15_000);
  } catch (err) {
    await stop(child);
    if (options.dataDir === undefined) await rm(dataDir, { recursive: true, force: true });
    throw err;
  }
  return { port, baseURL, dataDir, process: child, output };
}

/** Stops the process (SIGTERM: it saves its snapshot) and keeps its data folder. */
export async function stopProcess(server: RunningServer): Promise<void> {
  await stop(server.process);
}

export async function stopServer(server: RunningServer): Promise<void> {
  await stop(server.process);
  await rm(server.dataDir, { recursive: true, force: true });
}

/** One write through the server's operation route, as a script on the PC sends it; gives the status. */
export async function sendOp(server: RunningServer, body: unknown): Promise<number> {
  const res = await fetch(`${server.baseURL}/api/op`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  return res.status;
}

export const test = base.extend<object, { server: RunningServer }>({
  server: [
    async ({}, use) => {
      const server = await startServer();
      try {
        await use(server);
      } finally {
        await stopServer(server);
      }
    },
    { scope: 'worker' },
  ],
  baseURL: async ({ server }, use) => {
    await use(server.baseURL);
  },
});

export { expect };
