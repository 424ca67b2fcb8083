import { test, expect } from './fixtures';

test('the page served by the executable starts the application', async ({ page }) => {
  const errors: string[] = [];
  page.on('pageerror', (err) => errors.push(err.message));

  await page.goto('/');

  await expect(page).toHaveTitle('Norvi Administración');
  await expect(page.getByRole('heading', { name: 'Norvi Administración' })).toBeVisible();
  expect(await page.evaluate(() => window.__ZELVANO_SERVER__)).toBe(true);
  await expect(page.locator('html')).toHaveAttribute('data-theme', /^(light|dark)$/);
  expect(errors).toEqual([]);
});

test('the stylesheet carries Inter and the theme tokens', async ({ page }) => {
  await page.goto('/');
  await expect(page.getByRole('heading', { name: 'Norvi Administración' })).toBeVisible();
  // load() resolves with the faces that matched: none would mean Inter is missing.
  const fonts = await page.evaluate(async () => {
    const out: string[] = [];
    for (const w of [400, 600, 700]) {
      for (const face of await document.fonts.load(`${w} 16px Inter`)) out.push(`${face.weight}:${face.status}`);
    }
    return out;
  });
  expect(fonts).toEqual(['400:loaded', '600:loaded', '700:loaded']);
  const bg = await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--bg').trim());
  expect(bg).toMatch(/^#[0-9a-f]{6}$/i);
});

test.describe('theme preference', () => {
  for (const [stored, system, theme, bg] of [
    [null, 'dark', 'light', 'rgb(238, 242, 247)'],
    ['auto', 'dark', 'dark', 'rgb(2, 6, 23)'],
    ['auto', 'light', 'light', 'rgb(238, 242, 247)'],
    ['dark', 'light', 'dark', 'rgb(2, 6, 23)'],
  ] as const) {
    test(`stored ${stored} on a ${system} system draws the ${theme} theme`, async ({ browser, baseURL }) => {
      const context = await browser.newContext({ baseURL, colorScheme: system });
      if (stored) await context.addInitScript((v) => localStorage.setItem('norvi.tema', v), stored);
      const page = await context.newPage();
      await page.goto('/');
      await expect(page.locator('html')).toHaveAttribute('data-theme', theme);
      const shown = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
      expect(shown).toBe(bg);
      await context.close();
    });
  }
});
