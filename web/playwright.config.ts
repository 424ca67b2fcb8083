// Browser tests against the real server executable (see e2e/fixtures.ts), driven by
// the system's Chromium: the test runner never downloads browsers of its own.
import { defineConfig } from '@playwright/test';
import { browserArgs, chromiumPath } from './e2e/browserArgs';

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
    timezoneId: 'America/Argentina/Buenos_Aires',
    trace: 'retain-on-failure',
    launchOptions: {
      executablePath: chromiumPath,
      args: browserArgs,
    },
  },
});
