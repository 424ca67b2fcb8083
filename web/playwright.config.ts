// Browser tests against the real server executable (see e2e/fixtures.ts), driven by
// the system's Chromium: the test runner never downloads browsers of its own.
import { defineConfig } from '@playwright/test';
import { browserArgs, chromiumPath } from './e2e/browserArgs';

// The tests, the browsers and the shop PC they start all keep Argentina's
// clock, so the day a test computes is the shop's day at any hour on any machine.
export const SHOP_ZONE = 'America/Argentina/Buenos_Aires';
process.env.TZ = SHOP_ZONE;

export default defineConfig({
  testDir: './e2e',
  fullyParallel: false,
  workers: 1,
  forbidOnly: !!process.env.CI,
  retries: 0,
  timeout: 30_000,
  expect: { timeout: 5_000 },
  reporter: [['list']],
  outputDir: 'test-results',
  use: {
    browserName: 'chromium',
    headless: true,
    locale: 'es-AR',
    timezoneId: SHOP_ZONE,
    trace: 'retain-on-failure',
    launchOptions: {
      executablePath: chromiumPath,
      args: browserArgs,
    },
  },
});
