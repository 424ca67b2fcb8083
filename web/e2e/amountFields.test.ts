// Money fields with the browser in the shops' language (es-419) and in
// English: the same typed texts are stored as the same amounts, and each field
// shows what it understood before anything is saved.
import type { Page } from '@playwright/test';
import { expect, startServer, stopServer, test, type RunningServer } from './fixtures';
import { journalWrites } from './journal';
import { contextOptions, openPage, saveName, startShift } from './shellSteps';

const nbsp = (t: string) => t.replaceAll(' ', '\u00a0');
const go = (page: Page, id: string) => page.evaluate((h) => (location.hash = h), id);

/** The last value the journal holds for a field of a document. */
async function stored(server: RunningServer, collection: string, field: string): Promise<unknown> {
  const writes = (await journalWrites(server.dataDir, collection)).filter((w) => w.data[field] !== undefined);
  return writes.at(-1)?.data[field];
}

for (const locale of ['es-419', 'en-US']) {
  test(`typed amounts mean the same with the browser in ${locale}`, async ({ browser }) => {
    test.setTimeout(120_000);
    const server = await startServer();
    try {
      const pc = await openPage(browser, `${server.baseURL}/#inventario`, { ...contextOptions, locale, viewport: { width: 1280, height: 900 } });
      expect(await pc.evaluate(() => navigator.language)).toBe(locale);
      await saveName(pc, 'Marta', 'Kiosco Sol');
      await startShift(pc);

      // The product editor: "1.500" is mil quinientos and +40% gives 2100.
      await pc.getByRole('button', { name: 'Nuevo producto' }).click();
      const editor = pc.getByRole('dialog', { name: 'Nuevo producto' });
      await editor.getByLabel('Código de barras').fill('7790001000011');
      await editor.getByLabel('Nombre').fill('Vino');
      await editor.getByLabel('Costo de compra ($)').fill('1.500');
      await expect(editor.getByText(nbsp('= $ 1.500,00'))).toBeVisible();
      await editor.getByRole('button', { name: '+40%' }).click();
      await expect(editor.getByLabel('Precio de venta al público ($)')).toHaveValue('2100');
      // Cents with a comma, thousands with a dot.
      await editor.getByLabel('Costo de compra ($)').fill('850,75');
      await editor.getByLabel('Precio de venta al público ($)').fill('1.234,50');
      await expect(editor.getByText(nbsp('= $ 1.234,50'))).toBeVisible();
      await editor.getByRole('button', { name: 'Guardar' }).click();
      await expect(editor).toHaveCount(0);
      await expect.poll(() => stored(server, 'products', 'cost')).toBe(850.75);
      expect(await stored(server, 'products', 'price')).toBe(1234.5);

      // The quick edit in the list.
      await pc.getByRole('button', { name: /^Precio de Vino/ }).click();
      const cell = pc.getByLabel('Precio de Vino');
      await cell.fill('2.100');
      await expect(pc.getByText(nbsp('= $ 2.100,00'))).toBeVisible();
      await cell.press('Enter');
      await expect.poll(() => stored(server, 'products', 'price')).toBe(2100);
      await expect(pc.getByRole('button', { name: /^Precio de Vino/ })).toContainText(nbsp('$ 2.100'));

      // The day's goal.
      await go(pc, 'equipo');
      const goal = pc.getByLabel('Meta de ventas por día ($)');
      await goal.fill('50.000');
      await expect(pc.getByText(nbsp('= $ 50.000,00'))).toBeVisible();
      await goal.blur();
      await expect.poll(() => stored(server, 'shop', 'dailyGoal')).toBe(50000);

      // An expense with cents.
      await go(pc, 'gastos');
      const form = pc.getByRole('form', { name: 'Registrar un gasto' });
      await form.getByRole('button', { name: 'Luz' }).click();
      await form.getByLabel('Monto ($)').fill('1.500,50');
      await expect(form.getByText(nbsp('= $ 1.500,50'))).toBeVisible();
      await form.getByRole('button', { name: 'Guardar gasto' }).click();
      await expect.poll(() => stored(server, 'expenses', 'amount')).toBe(1500.5);
      await pc.context().close();
    } finally {
      await stopServer(server);
    }
  });
}
