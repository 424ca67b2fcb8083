// Photo lookups by barcode against a stand-in of the photo service on 127.0.0.1,
// whose address the server hands to the page: the editor's button, the
// counter's automatic lookup for the last scanned product, and the editor still
// saving when the service cannot be reached.
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import type { Page } from '@playwright/test';
import { expect, startServer, stopServer, test, type RunningServer } from './fixtures';
import { contextOptions, openPage, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial' });

let server: RunningServer;
let standIn: Server;
let standInBase = '';
let asked: string[] = [];
let pc: Page;

// A tiny PNG the stand-in serves both as the product's photo and its file.
const PIXEL = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==',
  'base64',
);

// Codes the stand-in fails on (a service error), as a flaky connection would.
const FAILING = '7790009000010';

test.beforeAll(async () => {
  standIn = createServer((req, res) => {
    asked.push(req.url ?? '');
    res.setHeader('Access-Control-Allow-Origin', '*');
    if (req.url === '/pixel.png') {
      res.writeHead(200, { 'Content-Type': 'image/png' }).end(PIXEL);
      return;
    }
    if (req.url?.includes(FAILING)) {
      res.writeHead(503).end();
      return;
    }
    const body = { status: 1, product: { image_front_url: `${standInBase}/pixel.png` } };
    res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(body));
  });
  await new Promise<void>((resolve) => standIn.listen(0, '127.0.0.1', resolve));
  standInBase = `http://127.0.0.1:${(standIn.address() as AddressInfo).port}`;
  server = await startServer([], { env: { TINDARO_PHOTOS: standInBase } });
});

test.afterAll(async () => {
  if (standIn.listening) await new Promise((resolve) => standIn.close(resolve));
  await stopServer(server);
});

async function newProduct() {
  await pc.getByRole('button', { name: 'Inventario' }).click();
  await pc.getByRole('button', { name: 'Nuevo producto' }).click();
  return pc.getByRole('dialog', { name: 'Nuevo producto' });
}

test('a found photo fills the picture', async ({ browser }) => {
  pc = await openPage(browser, `${server.baseURL}/`, { ...contextOptions, viewport: { width: 1280, height: 900 } });
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await startShift(pc);
  const editor = await newProduct();
  await expect(editor.getByRole('button', { name: 'Buscar foto automática' })).toBeDisabled();
  await editor.getByLabel('Código de barras').fill('7790001000011');
  await editor.getByRole('button', { name: 'Buscar foto automática' }).click();
  await expect(editor.getByLabel('Foto del producto (pegá un link o subí una imagen)')).toHaveValue(`${standInBase}/pixel.png`);
  expect(asked[0]).toBe('/api/v2/product/7790001000011.json?fields=image_front_url%2Cimage_front_small_url%2Cimage_url');
  await expect(editor.locator('img')).toHaveAttribute('src', `${standInBase}/pixel.png`);
  await editor.getByRole('button', { name: 'Quitar' }).click();
  await expect(editor.locator('img')).toHaveCount(0);

  // An uploaded file becomes a JPEG data address; one that is not an image is refused.
  const file = editor.locator('input[type=file]');
  await file.setInputFiles({ name: 'nada.png', mimeType: 'image/png', buffer: Buffer.from('no es una imagen') });
  await expect(editor.getByText('No se pudo leer esa imagen')).toBeVisible();
  await file.setInputFiles({ name: 'foto.png', mimeType: 'image/png', buffer: PIXEL });
  await expect(editor.locator('img')).toHaveAttribute('src', /^data:image\/jpeg;base64,/);
  await expect(editor.getByLabel('Foto del producto (pegá un link o subí una imagen)')).toHaveValue('');
  await editor.getByRole('button', { name: 'Cancelar' }).click();
});

test('the last scanned product without a picture gets one, looked up once', async () => {
  const products = [
    { id: 'alfajor', name: 'Alfajor Triple', barcode: '7790008000011', price: 900, stock: 10 },
    { id: 'chicle', name: 'Chicle Menta', barcode: FAILING, price: 300, stock: 10 },
  ];
  for (const p of products) {
    const res = await fetch(`${server.baseURL}/api/op`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ op: 'set', path: `products/${p.id}`, data: { ...p, category: 'Golosinas' } }),
    });
    expect(res.status).toBe(200);
  }
  const lookups = (code: string) => asked.filter((u) => u.startsWith(`/api/v2/product/${code}.json`)).length;
  const lastCard = pc.getByRole('region', { name: 'Último escaneado' });
  const scan = async (code: string) => {
    const box = pc.getByRole('textbox', { name: 'Escanear producto' });
    await box.fill(code);
    await box.press('Enter');
  };

  await pc.getByRole('button', { name: 'Caja' }).click();
  await scan('7790008000011');
  await expect(lastCard.locator('img')).toHaveAttribute('src', `${standInBase}/pixel.png`);
  // A failed lookup records nothing: the icon stays and the next showing asks again.
  await scan(FAILING);
  await expect.poll(() => lookups(FAILING)).toBe(1);
  await expect(lastCard.locator('[data-icon]')).toBeVisible();

  // After a reload the found picture is stored, so only the failed code is asked again
  // (the sale is cancelled first: a sale in progress comes back with its last scanned card).
  await pc.getByRole('button', { name: 'Cancelar venta' }).click();
  await pc.reload();
  await pc.getByRole('button', { name: 'Caja' }).click();
  await scan('7790008000011');
  await expect(lastCard.locator('img')).toHaveAttribute('src', `${standInBase}/pixel.png`);
  await scan(FAILING);
  await expect.poll(() => lookups(FAILING)).toBe(2);
  expect(lookups('7790008000011')).toBe(1);
  await pc.getByRole('button', { name: 'Cancelar venta' }).click();
});

test('without the service the editor shows the amber message and still saves', async () => {
  await new Promise((resolve) => standIn.close(resolve));
  const editor = await newProduct();
  await editor.getByLabel('Código de barras').fill('7790001000028');
  await editor.getByLabel('Nombre').fill('Yerba 1kg');
  await editor.getByLabel('Precio de venta al público ($)').fill('3000');
  await editor.getByRole('button', { name: 'Buscar foto automática' }).click();
  await expect(editor.getByText('Open Food Facts no tiene foto de este código (o no hay internet)')).toBeVisible();
  await editor.getByRole('button', { name: 'Guardar' }).click();
  await expect(editor).toHaveCount(0);
  await expect(pc.getByRole('row').filter({ hasText: 'Yerba 1kg' }).locator('[data-icon="Coffee"]')).toBeVisible();
});
