// The page "Informes" against the real server: the month of a known day of
// money moves and its closing, voiding a sale, the report pictures as files,
// and an administrator's phone on the shop's Wi-Fi (plain http) copying and
// sending the report; at PC size and at 390×844, with bad input and reloads.
import type { Download, Page } from '@playwright/test';
import { readFileSync } from 'node:fs';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { moneyDayOps } from './moneyDay';
import { startPhone, type PhoneNetwork } from './phoneNetwork';
import { contextOptions, joinDevice, openPage, phoneOptions, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

let server: RunningServer;
let pc: Page;

const nbsp = (t: string) => t.replaceAll(' ', '\u00a0');
const go = (page: Page, id: string) => page.evaluate((h) => (location.hash = h), id);
/** The shop's day as the PC and the browsers keep it (Buenos Aires). */
const day = new Date(Date.now() - 3 * 3_600_000).toISOString().slice(0, 10);
const month = day.slice(0, 7);

/** The whole store as the change stream's first event gives it. */
async function storedMap(): Promise<Record<string, Record<string, unknown>>> {
  const res = await fetch(`${server.baseURL}/api/stream`);
  const reader = res.body!.getReader();
  let text = '';
  while (!text.includes('\n\n')) text += new TextDecoder().decode((await reader.read()).value);
  await reader.cancel();
  return JSON.parse(text.split('\n').find((l) => l.startsWith('data:'))!.slice(5)) as Record<string, Record<string, unknown>>;
}

/** Width and height from a JPEG's frame header. */
function jpegSize(bytes: Buffer): { width: number; height: number } {
  expect([bytes[0], bytes[1]]).toEqual([0xff, 0xd8]);
  let i = 2;
  while (i < bytes.length) {
    const marker = bytes[i + 1] as number;
    const length = bytes.readUInt16BE(i + 2);
    if (marker >= 0xc0 && marker <= 0xc2) return { height: bytes.readUInt16BE(i + 5), width: bytes.readUInt16BE(i + 7) };
    i += 2 + length;
  }
  throw new Error('sin cabecera de imagen');
}

/** The downloaded file: its name, its size from its header, and the size the browser decodes. */
async function pictureFile(page: Page, download: Download) {
  const bytes = readFileSync((await download.path()) as string);
  const decoded = await page.evaluate(async (b64) => {
    const blob = new Blob([Uint8Array.from(atob(b64), (c) => c.charCodeAt(0))], { type: 'image/jpeg' });
    const bitmap = await createImageBitmap(blob);
    return { width: bitmap.width, height: bitmap.height };
  }, bytes.toString('base64'));
  return { name: download.suggestedFilename(), header: jpegSize(bytes), decoded };
}

test.beforeAll(async ({ browser }) => {
  test.setTimeout(90_000); // a server, a page, a name and a shift: slow on a loaded machine
  server = await startServer([], { env: { TZ: 'America/Argentina/Buenos_Aires' } });
  // The day of the money agreement check (moneyDay.ts): revenue 6500, cost 3900,
  // expenses 1900, own use 600, result 100; the voided sale says by whom and why.
  const ops = [
    { op: 'set', path: 'products/y', data: { name: 'Yerba', barcode: '7790001000019', price: 3000, cost: 1800, stock: 10, minStock: 2, category: 'Almacén' } },
    ...moneyDayOps(day),
    { op: 'update', path: 'sales/V-4', data: { voidedBy: 'Marta', voidReason: 'mal cobrada' } },
    { op: 'set', path: 'shop/settings', data: { blindCount: false, shopName: 'Kiosco Sol' } },
  ];
  expect(await sendOp(server, { op: 'batch', ops })).toBe(200);
  pc = await openPage(browser, `${server.baseURL}/#informes`, { ...contextOptions, viewport: { width: 1280, height: 900 }, acceptDownloads: true });
  await saveName(pc, 'Marta');
  await startShift(pc);
  await expect(pc.getByRole('heading', { name: 'Informes', level: 1 })).toBeVisible();
});

test.afterAll(async () => {
  await pc?.context().close();
  if (server) await stopServer(server);
});

test('the day tab: the cash closing card, the sales by hour and the report for the group', async () => {
  await expect(pc.getByRole('tab', { name: 'Cierre de caja' })).toHaveAttribute('aria-selected', 'true');
  const card = pc.getByRole('region', { name: 'Cierre de caja' });
  await expect(card.getByTestId('day-summary')).toContainText(nbsp('Ventas (3 tickets)$ 6.500'));
  const hourly = pc.getByRole('region', { name: 'Ventas por hora' });
  await expect(hourly.getByRole('img', { name: 'Ventas por hora' })).toBeVisible();
  await expect(hourly).toContainText(nbsp('La hora más fuerte fue entre las 10:00 y las 11:00 ($ 6.500).'));
  // The preview sits in the side column on a PC, alone, and shows the day
  // asked for from a JPEG of its own width (the download is the whole picture).
  const preview = pc.getByRole('complementary', { name: 'Vista previa' }).getByRole('img', { name: 'Informe del día' });
  await expect(preview).toBeVisible();
  await expect(pc.getByRole('img', { name: 'Informe del día' })).toHaveCount(1);
  await expect(pc.getByText('Generando imagen…')).toHaveCount(0);
  await expect.poll(() => preview.evaluate((img: HTMLImageElement) => [img.naturalWidth, img.complete])).toEqual([420, true]);

  // A day in the future or an emptied picker keeps the day shown.
  const picker = card.getByLabel('Día');
  await picker.fill('2099-01-01');
  await expect(picker).toHaveValue(day);
  await picker.fill('');
  await expect(card.getByTestId('day-summary')).toContainText(nbsp('$ 6.500'));

  // A day without sales has no hourly card.
  const before = new Date(Date.parse(`${day}T12:00:00Z`) - 86_400_000).toISOString().slice(0, 10);
  await picker.fill(before);
  await expect(card.getByTestId('day-summary')).toContainText('Ventas (0 tickets)');
  await expect(pc.getByRole('region', { name: 'Ventas por hora' })).toHaveCount(0);
  await pc.reload();
  await expect(pc.getByRole('region', { name: 'Cierre de caja' }).getByLabel('Día')).toHaveValue(day);
});

test('"Descargar JPG" saves the day picture at its size and name, with and without the profit', async () => {
  const share = pc.getByRole('region', { name: 'Subir al grupo de WhatsApp' });
  const download = share.getByRole('button', { name: 'Descargar JPG' });
  await expect(download).toBeEnabled();
  let file = await pictureFile(pc, await Promise.all([pc.waitForEvent('download'), download.click()]).then(([d]) => d));
  expect(file).toEqual({ name: `informe-${day}.jpg`, header: { width: 1080, height: 1736 }, decoded: { width: 1080, height: 1736 } });
  await expect(share.getByRole('status')).toHaveText(`Se descargó informe-${day}.jpg.`);

  await share.getByLabel('Mostrar ganancia, gastos y resultado').uncheck();
  await expect(download).toBeDisabled();
  await expect(download).toBeEnabled();
  file = await pictureFile(pc, await Promise.all([pc.waitForEvent('download'), download.click()]).then(([d]) => d));
  expect(file.header).toEqual({ width: 1080, height: 1540 });
});

test('the month tab shows the day of money moves as the money agreement does, and closes the month', async () => {
  await pc.getByRole('tab', { name: 'Reporte mensual' }).click();
  await expect(pc.getByRole('button', { name: 'Mes siguiente' })).toBeDisabled();
  const statement = pc.getByRole('region', { name: 'Cálculo del mes' });
  await expect(statement.getByTestId('month-statement')).toHaveText(
    nbsp(
      'Ingresos totales (ventas)$ 6.500− Costo de la mercadería vendida$ 3.900= Ganancia bruta (40%)$ 2.600− Gastos operativos$ 1.900− Consumo propio de mercadería (a costo)$ 600',
    ),
  );
  await expect(statement.getByTestId('month-result')).toHaveText(nbsp('Ganancia neta estimada$ 100'));
  await expect(statement).toContainText(nbsp('Mercadería comprada en el mes: $ 2.500 (pagada en efectivo $ 2.500).'));
  await expect(statement).toContainText(nbsp('Del total vendido, $ 2.000 se fió. Cobrado de cuentas este mes: $ 800. Deuda total en la calle hoy: $ 1.200.'));
  await expect(statement).toContainText(nbsp('Retiros de dinero personal del mes: $ 1.000'));
  await expect(statement).not.toContainText('Todavía no cargaste gastos');

  // The ring splits what was sold: its parts add up to the revenue.
  const split = pc.getByRole('region', { name: 'Ingresos vs. gastos vs. costos' });
  await expect(split.getByRole('img', { name: 'Distribución' })).toContainText(nbsp('Ventas$ 6.500'));
  await expect(split.getByRole('list', { name: 'Referencias' }).getByRole('listitem')).toHaveText([
    nbsp('Costo de mercadería$ 3.90060%'),
    nbsp('Gastos operativos$ 1.90029%'),
    nbsp('Consumo propio$ 6009%'),
    nbsp('Ganancia neta$ 1002%'),
  ]);
  await expect(pc.getByRole('region', { name: 'Los 5 productos más vendidos' })).toContainText(nbsp('1. Yerba3 u. · $ 6.500'));
  await expect(pc.getByRole('img', { name: 'Evolución de ventas por día' })).toBeVisible();

  const shareCard = pc.getByRole('region', { name: 'Compartir el cierre' });
  const download = shareCard.getByRole('button', { name: 'Descargar JPG' });
  await expect(download).toBeEnabled();
  // Two categories, own use (50) and one best seller (52).
  const file = await pictureFile(pc, await Promise.all([pc.waitForEvent('download'), download.click()]).then(([d]) => d));
  expect(file).toEqual({ name: `cierre-${month}.jpg`, header: { width: 1080, height: 2012 }, decoded: { width: 1080, height: 2012 } });

  await shareCard.getByRole('button', { name: 'Cerrar el mes' }).click();
  const label = await pc.getByRole('navigation', { name: 'Mes' }).getByRole('heading').innerText();
  const ask = pc.getByRole('dialog', { name: `Cerrar ${label.toLowerCase()}` });
  await expect(ask).toContainText(nbsp('Se guarda: ventas $ 6.500, ganancia bruta $ 2.600, gastos $ 1.900 y resultado $ 100. Queda registrado a tu nombre.'));
  await ask.getByRole('button', { name: 'Cerrar mes' }).click();
  const closedOn = day.split('-').reverse().join('/');
  await expect(pc.getByRole('navigation', { name: 'Mes' })).toContainText(`Cerrado el ${closedOn} por Marta`);
  await expect(pc.getByRole('list', { name: 'Meses cerrados' }).getByRole('button')).toHaveText([nbsp(`${label}$ 100`)]);
  const stored = await storedMap();
  const closing = stored[`closings/${month}`] ?? (stored.closings as Record<string, Record<string, unknown>> | undefined)?.[month];
  expect(closing).toMatchObject({ revenue: 6500, cogs: 3900, gross: 2600, expTotal: 1900, ownCost: 600, net: 100, count: 3, ym: month, userName: 'Marta' });

  // The month before has no closing and "Mes siguiente" brings the month back; a reload starts on the day tab.
  await pc.getByRole('button', { name: 'Mes anterior' }).click();
  await expect(pc.getByRole('navigation', { name: 'Mes' })).not.toContainText('Cerrado el');
  await expect(pc.getByRole('region', { name: 'Cálculo del mes' })).toContainText('Todavía no cargaste gastos de este mes');
  await pc.getByRole('list', { name: 'Meses cerrados' }).getByRole('button').click();
  await expect(shareCard.getByRole('button', { name: 'Volver a cerrar el mes' })).toBeVisible();
  await pc.reload();
  await expect(pc.getByRole('tab', { name: 'Cierre de caja' })).toHaveAttribute('aria-selected', 'true');
});

test('voiding a sale of the closed month asks once more, then updates the day and gives the stock back', async () => {
  await pc.getByRole('tab', { name: 'Ventas (anular)' }).click();
  const list = pc.getByRole('list', { name: 'Ventas del día' });
  await expect(list.getByRole('listitem')).toHaveCount(4);
  await expect(pc.getByTestId('sales-summary')).toHaveText(nbsp('3 ventas · $ 6.500'));
  const voided = list.getByRole('listitem', { name: 'Venta V-4' });
  await expect(voided).toContainText('ANULADA por Marta (mal cobrada)');
  await expect(voided.getByRole('button', { name: 'Anular' })).toHaveCount(0);
  await expect(list.getByRole('listitem', { name: 'Venta V-2' })).toContainText('V-2 · Marta · Fiado (a cuenta) · fiado a Ana');

  await list.getByRole('listitem', { name: 'Venta V-1' }).getByRole('button', { name: 'Anular' }).click();
  const ask = pc.getByRole('dialog', { name: 'Anular venta' });
  await expect(ask).toContainText(nbsp('Venta V-1 por $ 3.000 (1× Yerba). Los productos vuelven al stock'));
  await ask.getByRole('button', { name: 'Anular venta' }).click();
  const again = pc.getByRole('dialog', { name: 'Ese período ya está cerrado' });
  await expect(again).toContainText('El cierre guardado conserva sus números');
  await again.getByRole('button', { name: 'Anular igual' }).click();
  await expect(pc.getByTestId('sales-summary')).toHaveText(nbsp('2 ventas · $ 3.500'));
  await expect(list.getByRole('listitem', { name: 'Venta V-1' })).toContainText('ANULADA por Marta');
  await expect.poll(async () => (await storedMap())['products/y']?.stock).toBe(11);

  // The day's figures no longer count it.
  await pc.getByRole('tab', { name: 'Cierre de caja' }).click();
  await expect(pc.getByRole('region', { name: 'Cierre de caja' }).getByTestId('day-summary')).toContainText(nbsp('Ventas (2 tickets)$ 3.500'));
  await expect(pc.getByRole('region', { name: 'Ventas por hora' })).toContainText(nbsp('entre las 10:00 y las 11:00 ($ 3.500)'));
});

test.describe('an administrator on a phone, over plain http', () => {
  let phone: PhoneNetwork;
  let cel: Page;
  test.beforeAll(async () => {
    test.setTimeout(90_000);
    phone = await startPhone();
    cel = await openPage(phone.browser, `http://${phone.hostIp}:${server.port}/`, { ...phoneOptions, viewport: { width: 390, height: 844 }, acceptDownloads: true });
    await joinDevice(cel, server.baseURL, 'Beto');
    const uid = await cel.evaluate(() => localStorage.getItem('zelvano:device'));
    expect(await sendOp(server, { op: 'set', path: 'config/admins', data: { ids: [uid] } })).toBe(200);
    await startShift(cel);
    await go(cel, 'informes');
    await expect(cel.getByRole('heading', { name: 'Informes', level: 1 })).toBeVisible();
    // What the copy command puts on the clipboard, as the page's copy event sees it.
    await cel.evaluate(() =>
      document.addEventListener('copy', () => ((window as unknown as { copied: string }).copied = String(document.getSelection())), true),
    );
  });
  test.afterAll(async () => {
    await phone?.close();
  });

  test('the text is copied and sent through a WhatsApp link; sharing the picture downloads it', async () => {
    expect(await cel.evaluate(() => [window.isSecureContext, typeof navigator.share, typeof navigator.clipboard])).toEqual([false, 'undefined', 'undefined']);
    const share = cel.getByRole('region', { name: 'Subir al grupo de WhatsApp' });
    await expect(share.getByRole('img', { name: 'Informe del día' })).toBeVisible();
    await share.getByRole('button', { name: 'Copiar resumen en texto' }).click();
    await expect(share.getByRole('status')).toHaveText('Resumen copiado: pegalo en el grupo.');
    const text = await cel.evaluate(() => (window as unknown as { copied: string }).copied);
    expect(text.split('\n').slice(1).map((l) => l.replaceAll('\u00a0', ' '))).toEqual([
      'Ventas: $ 3.500 (2 tickets)',
      'Ganancia bruta: $ 1.400',
      'Gastos: $ 1.900',
      'Consumo propio: $ 600',
      '*Resultado: -$ 1.100*',
      '• Fiado: $ 2.000',
      '• Transferencia: $ 1.500',
    ]);
    expect(text.split('\n')[0]).toMatch(/^\*Kiosco Sol · Informe del \S+ \d+ de \S+ de \d{4}\*$/);
    const link = share.getByRole('link', { name: 'Enviar el texto por WhatsApp' });
    expect(await link.getAttribute('href')).toBe(`https://wa.me/?text=${encodeURIComponent(text)}`);

    const [download] = await Promise.all([cel.waitForEvent('download'), share.getByRole('button', { name: 'Compartir en WhatsApp' }).click()]);
    expect(download.suggestedFilename()).toBe(`informe-${day}.jpg`);
    await expect(share.getByRole('status')).toHaveText('Se descargó el JPG. Abrí WhatsApp, entrá al grupo, tocá el clip (adjuntar) → Galería/Archivos y elegí la imagen.');
  });

  test('every tab fits the phone screen', async () => {
    for (const tab of ['Cierre de caja', 'Reporte mensual', 'Ventas (anular)']) {
      await cel.getByRole('tab', { name: tab }).click();
      const widest = await cel
        .getByRole('main')
        .evaluate((el) => Math.max(...Array.from(el.querySelectorAll('button, input, select, a, img, svg')).map((b) => b.getBoundingClientRect().right)));
      expect(widest, tab).toBeLessThanOrEqual(390.5);
    }
    await expect(cel.getByRole('region', { name: 'Compartir el cierre' })).toHaveCount(0);
  });
});
