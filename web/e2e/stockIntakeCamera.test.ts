// The batch intake's camera and photo paths in the real browser: Chromium's fake
// camera films a barcode and the product opens by itself; a refused camera falls
// back to photos with its message; a photo of a code is read and a file that is
// no picture is told apart.
import type { Browser, Page } from '@playwright/test';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PNG } from 'pngjs';
import type { Pixels } from '../src/counter/barcode/decodeImage.ts';
import { photograph, renderBarcode } from '../src/counter/barcode/testImages.ts';
import { launchWithCamera, y4m } from './fakeCamera';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { contextOptions, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial', timeout: 60_000 }); // browsers of their own, and a camera

let server: RunningServer;
let dir: string;
let video: string;

test.beforeAll(async () => {
  server = await startServer();
  const data = { name: 'Galletitas Sol', barcode: '7790001000019', category: 'Almacén', cost: 1000, price: 1490, stock: 4, minStock: 2 };
  expect(await sendOp(server, { op: 'set', path: 'products/galletitas', data })).toBe(200);
  dir = mkdtempSync(join(tmpdir(), 'norvi-intake-camera-'));
  video = join(dir, 'codigo.y4m');
  const frame = photograph(await renderBarcode('ean13', '7790001000019', 4), {
    width: 640,
    height: 480,
    scale: 1,
    angle: 0,
    blur: 1,
    ink: 35,
    paper: 225,
    noise: 10,
    seed: 7,
  });
  writeFileSync(video, y4m(frame, 3));
});

test.afterAll(async () => {
  await stopServer(server);
  rmSync(dir, { recursive: true, force: true });
});

let first = true;

async function openIntake(browser: Browser, viewport: { width: number; height: number }): Promise<Page> {
  const page = await (await browser.newContext({ ...contextOptions, viewport })).newPage();
  await page.goto(`${server.baseURL}/`);
  // The owner's name is asked once; the second browser finds it saved.
  if (first) await saveName(page, 'Marta', 'Kiosco Sol');
  first = false;
  await startShift(page);
  await page.getByRole('button', { name: 'Inventario' }).first().click();
  await page.getByRole('button', { name: 'Cargar con cámara' }).click();
  return page;
}

test('the live camera reads the code and opens the product, and releases the camera', async () => {
  const browser = await launchWithCamera(video, true);
  try {
    const page = await openIntake(browser, { width: 390, height: 844 });
    const layer = page.getByRole('dialog', { name: 'Cargar con cámara' });
    await expect(layer.getByText('Producto encontrado')).toBeVisible({ timeout: 15_000 });
    await expect(layer.getByText('Galletitas Sol')).toBeVisible();
    // The scanning step was left: its video and stream are gone.
    expect(await page.evaluate(() => document.querySelectorAll('video').length)).toBe(0);
    await layer.getByRole('button', { name: 'Sumar 1 al stock' }).click();
    await expect(layer.getByTestId('batch-count')).toHaveText('1 cargado en esta sesión');
    // Back on scanning, the camera opens again and reads again.
    await expect(layer.getByText('Producto encontrado')).toBeVisible({ timeout: 15_000 });
    await layer.getByRole('button', { name: 'Cancelar' }).click();
    await layer.getByRole('button', { name: 'Terminar' }).click();
    await expect(page.getByRole('listitem').filter({ hasText: 'Galletitas Sol' })).toContainText('Stock 5');
  } finally {
    await browser.close();
  }
});

function png(bytes: Pixels): Buffer {
  const out = new PNG({ width: bytes.width, height: bytes.height });
  out.data = Buffer.from(Uint8Array.from(bytes.data));
  return PNG.sync.write(out);
}

test('a refused camera falls back to photos, which are read or told apart', async () => {
  const browser = await launchWithCamera(video, false);
  try {
    const page = await openIntake(browser, { width: 1280, height: 900 });
    const layer = page.getByRole('dialog', { name: 'Cargar con cámara' });
    await expect(layer.getByText('No hay permiso para usar la cámara. Podés sacar una foto del código.')).toBeVisible();
    await expect(layer.getByText('Cámara en vivo no disponible')).toBeVisible();

    await layer.getByTestId('photo-gallery').setInputFiles({ name: 'nota.jpg', mimeType: 'image/jpeg', buffer: Buffer.from('no es una foto') });
    await expect(layer.getByRole('alert')).toHaveText('No pude abrir esa foto. Probá sacar otra.');

    const code = png(await renderBarcode('ean13', '7790001000019', 3));
    await layer.getByTestId('photo-camera').setInputFiles({ name: 'codigo.png', mimeType: 'image/png', buffer: code });
    await expect(layer.getByText('Producto encontrado')).toBeVisible();
    await expect(layer.getByText('Galletitas Sol')).toBeVisible();
  } finally {
    await browser.close();
  }
});
