// A phone on the shop's Wi-Fi, for browser tests: a network namespace of the
// test's own, joined to this machine by a veth pair on a private /30 subnet,
// and Chromium started inside it. The server (listening on every interface)
// then sees requests from an address that is not the PC's: a device, not the
// owner. Needs root and the `ip` tool. Everything made here is removed by close().
import { chromium, type Browser } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { chmodSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { browserArgs, chromiumPath } from './browserArgs';

export interface PhoneNetwork {
  /** The PC's address as the phone reaches it. */
  hostIp: string;
  phoneIp: string;
  /** Chromium running inside the namespace. */
  browser: Browser;
  /**
   * Cuts (false) or restores (true) the phone's link, as a phone leaving the
   * Wi-Fi: packets are dropped, nothing is refused, open connections hang.
   */
  setLink(up: boolean): void;
  close(): Promise<void>;
}

function ip(...args: string[]): void {
  execFileSync('ip', args, { stdio: ['ignore', 'ignore', 'pipe'] });
}

/** A /30 of 10.213.0.0/16 picked from the process id, so parallel runs do not meet. */
function subnet(pid: number): { host: string; phone: string } {
  const third = (pid >> 6) % 256;
  const base = (pid % 64) * 4;
  return { host: `10.213.${third}.${base + 1}`, phone: `10.213.${third}.${base + 2}` };
}

export async function startPhone(): Promise<PhoneNetwork> {
  const tag = `${process.pid}`;
  const ns = `norvi-e2e-${tag}`;
  const hostIf = `nvh${tag}`;
  const phoneIf = `nvp${tag}`;
  const { host, phone } = subnet(process.pid);
  const dir = mkdtempSync(join(tmpdir(), 'norvi-phone-'));
  let browser: Browser | undefined;
  const close = async () => {
    await browser?.close().catch(() => {});
    try {
      ip('netns', 'del', ns); // removes the veth pair with it
    } catch {
      // not made, or already gone
    }
    rmSync(dir, { recursive: true, force: true });
  };
  try {
    ip('netns', 'add', ns);
    ip('link', 'add', hostIf, 'type', 'veth', 'peer', 'name', phoneIf);
    ip('link', 'set', phoneIf, 'netns', ns);
    ip('addr', 'add', `${host}/30`, 'dev', hostIf);
    ip('link', 'set', hostIf, 'up');
    ip('-n', ns, 'addr', 'add', `${phone}/30`, 'dev', phoneIf);
    ip('-n', ns, 'link', 'set', phoneIf, 'up');
    ip('-n', ns, 'link', 'set', 'lo', 'up');
    // Playwright talks to the browser over inherited pipes, which `ip netns exec` keeps.
    const wrapper = join(dir, 'chromium-en-celular.sh');
    writeFileSync(wrapper, `#!/bin/sh\nexec ip netns exec ${ns} ${chromiumPath} "$@"\n`);
    chmodSync(wrapper, 0o755);
    browser = await chromium.launch({ executablePath: wrapper, args: browserArgs, headless: true });
    const setLink = (up: boolean) => ip('link', 'set', hostIf, up ? 'up' : 'down');
    return { hostIp: host, phoneIp: phone, browser, close, setLink };
  } catch (err) {
    await close();
    throw err;
  }
}
