// Loading the product list from a spreadsheet against the real server: a
// 1,500-row CSV as Excel writes it here (";", decimal comma, Windows-1252) with
// a barcode that already exists, a bad row and a code that lost its zero; a
// small XLSX file made here; and the program's own inventory file, which
// imports back without a change.
import type { Page } from '@playwright/test';
import { strToU8, zipSync } from 'fflate';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { expect, sendOp, startServer, stopServer, test, type RunningServer } from './fixtures';
import { journalEntries, journalOps } from './journal';
import { contextOptions, openPage, saveName, startShift } from './shellSteps';

test.describe.configure({ mode: 'serial', timeout: 60_000 });

let server: RunningServer;
let pc: Page;

test.beforeAll(async () => {
  server = await startServer();
  const data = { name: 'Agua Luna', barcode: '0012345678905', category: 'Bebidas', cost: 500, price: 800, stock: 10, minStock: 2 };
  expect(await sendOp(server, { op: 'set', path: 'products/agua', data })).toBe(200);
});

test.afterAll(async () => {
  await stopServer(server);
});

const COUNT = 1500;

/** The check digit that makes 12 digits an EAN-13. */
function ean13(body: string): string {
  let sum = 0;
  for (let i = 0; i < 12; i++) sum += Number(body[i]) * (i % 2 === 0 ? 1 : 3);
  return body + String((10 - (sum % 10)) % 10);
}

/** The list as Excel saves "CSV (delimitado por punto y coma)" on a Spanish Windows: Windows-1252 bytes. */
function supplierCsv(): Buffer {
  const lines = ['Cod. Barras;Descripción;Rubro;Precio de costo;Precio de venta;Cantidad'];
  for (let i = 1; i <= COUNT - 3; i++) {
    const n = String(i).padStart(4, '0');
    lines.push(`${ean13(`77955500${n}`)};Artículo ${n};Almacén;${i},5;1.${String(i % 1000).padStart(3, '0')},00;${i % 7}`);
  }
  lines.push('12345678905;Agua Luna 2l;Bebidas;550;880;10'); // the existing product, its leading zeros lost
  lines.push('7790001000019;Fideos Ñandú;Almacén;muy caro;900;1'); // an unreadable cost
  lines.push('7,79E+12;Perdido;Almacén;1;2;3'); // digits hidden by an exponent
  const text = lines.join('\r\n') + '\r\n';
  // Latin-1 covers these characters, and Windows-1252 agrees with it on them.
  return Buffer.from(text, 'latin1');
}

/** A one-sheet XLSX workbook with inline strings and numbers, as small as Excel reads it. */
function xlsx(rows: (string | number)[][]): Buffer {
  const column = (i: number) => String.fromCharCode(65 + i);
  const cells = (row: (string | number)[], r: number) =>
    row
      .map((v, c) =>
        typeof v === 'number'
          ? `<c r="${column(c)}${r}"><v>${v}</v></c>`
          : `<c r="${column(c)}${r}" t="inlineStr"><is><t>${v}</t></is></c>`,
      )
      .join('');
  const sheet = `<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>${rows
    .map((row, i) => `<row r="${i + 1}">${cells(row, i + 1)}</row>`)
    .join('')}</sheetData></worksheet>`;
  const files = {
    '[Content_Types].xml': `<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>`,
    '_rels/.rels': `<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>`,
    'xl/workbook.xml': `<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Productos" sheetId="1" r:id="rId1"/></sheets></workbook>`,
    'xl/_rels/workbook.xml.rels': `<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>`,
    'xl/worksheets/sheet1.xml': sheet,
  };
  return Buffer.from(zipSync(Object.fromEntries(Object.entries(files).map(([k, v]) => [k, strToU8(v)]))));
}

async function openImport() {
  await pc.getByRole('button', { name: 'Importar planilla' }).click();
  return pc.getByRole('dialog', { name: 'Importar productos desde una planilla' });
}

const products = async () => (await journalOps(server.dataDir)).filter((o) => o.op === 'set' && o.path.startsWith('products/'));

test('a 1,500-row CSV: guessed columns, a bad row, a recovered code and an existing barcode updated', async ({ browser }) => {
  test.setTimeout(90_000);
  pc = await openPage(browser, `${server.baseURL}/`, { ...contextOptions, viewport: { width: 1280, height: 900 } });
  await saveName(pc, 'Marta', 'Kiosco Sol');
  await startShift(pc);
  await pc.getByRole('button', { name: 'Inventario' }).click();
  const dialog = await openImport();
  await dialog.getByLabel('Elegí la planilla (CSV o Excel .xlsx)').setInputFiles({ name: 'lista.csv', mimeType: 'text/csv', buffer: supplierCsv() });
  await expect(dialog.getByText('lista.csv · 1.500 filas')).toBeVisible();
  await expect(dialog.getByLabel('Columna Cod. Barras')).toHaveValue('barcode');
  await expect(dialog.getByLabel('Columna Descripción')).toHaveValue('name');
  await expect(dialog.getByLabel('Columna Precio de costo')).toHaveValue('cost');
  await expect(dialog.getByLabel('Columna Precio de venta')).toHaveValue('price');
  await expect(dialog.getByLabel('Columna Cantidad')).toHaveValue('stock');
  const summary = dialog.getByTestId('import-summary');
  await expect(summary).toContainText('1.497 productos nuevos');
  await expect(summary).toContainText('1 código ya existe (1 con cambios)');
  await expect(dialog.getByRole('list', { name: 'Productos que ya existen' })).toHaveText('Agua Luna');
  await expect(dialog.getByRole('list', { name: 'Filas con problemas' })).toContainText('Fila 1500: "muy caro" no es un número (columna “Precio de costo”)');
  await expect(dialog.getByRole('list', { name: 'Filas con problemas' })).toContainText('Fila 1501: El código 7,79E+12 perdió dígitos');
  await expect(dialog.getByRole('list', { name: 'Códigos recuperados' })).toHaveText('Fila 1499: 12345678905 → 0012345678905');

  // Reassigning a column changes the reading at once: the stock left out, then back.
  await dialog.getByLabel('Columna Cantidad').selectOption('');
  await expect(summary).toContainText('1 código ya existe (1 con cambios)');
  await dialog.getByLabel('Columna Cantidad').selectOption('stock');

  await dialog.getByRole('button', { name: 'Importar 1.498 producto(s)' }).click();
  await expect(dialog).toHaveCount(0);
  await expect(pc.getByText('1.498 productos')).toBeVisible({ timeout: 15_000 });

  // One write: every product, the stock movements and one change-log entry.
  const lines = await journalEntries(server.dataDir);
  const batch = lines.find((l) => l.op === 'batch' && l.ops?.some((o) => o.data?.action === 'productos_importados'));
  expect(batch?.ops?.filter((o) => o.op === 'set' && o.path.startsWith('products/'))).toHaveLength(1497);
  expect(batch?.ops?.find((o) => o.path === 'products/agua')).toEqual({ op: 'update', path: 'products/agua', data: { name: 'Agua Luna 2l', cost: 550, price: 880 } });
  expect(batch?.ops?.find((o) => o.data?.action === 'productos_importados')?.data?.detail).toBe('lista.csv: 1497 nuevo(s), 1 actualizado(s)');
  const first = batch?.ops?.find((o) => o.data?.name === 'Artículo 0001');
  expect(first?.data).toMatchObject({ barcode: '7795550000015', category: 'Almacén', cost: 1.5, price: 1001, stock: 1 });
});

test('a small XLSX file: numbers read exactly, a lost zero recovered, an existing barcode skipped', async () => {
  const dialog = await openImport();
  const book = xlsx([
    ['Código', 'Producto', 'Categoría', 'Costo', 'Precio', 'Stock'],
    [7791234567898, 'Yerba Norte 1kg', 'Almacén', 3000.5, 4500, 12],
    [20012304, 'Queso por kilo', 'Fiambrería', 8000, 12000, 3],
    [12345678905, 'Agua cambiada', 'Bebidas', 1, 1, 1],
    ['', 'Sin precio', '', 10, '', 1],
  ]);
  await dialog.getByLabel('Elegí la planilla (CSV o Excel .xlsx)').setInputFiles({
    name: 'productos.xlsx',
    mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
    buffer: book,
  });
  const summary = dialog.getByTestId('import-summary');
  await expect(summary).toContainText('2 productos nuevos');
  await expect(dialog.getByRole('list', { name: 'Filas con problemas' })).toHaveText('Fila 5: Falta el precio de venta (columna “Precio”)');
  await expect(dialog.getByRole('list', { name: 'Códigos recuperados' })).toHaveText('Fila 4: 12345678905 → 0012345678905');
  await dialog.getByLabel('Dejarlos como están').check();
  await dialog.getByRole('button', { name: 'Importar 2 producto(s)' }).click();
  await expect(pc.getByText('1.500 productos')).toBeVisible();
  const yerba = (await products()).find((o) => o.data?.name === 'Yerba Norte 1kg');
  expect(yerba?.data).toMatchObject({ barcode: '7791234567898', cost: 3000.5, price: 4500, stock: 12 });
  await pc.getByPlaceholder('Buscar por nombre, código o categoría…').fill('agua');
  await expect(pc.getByRole('row').filter({ hasText: 'Agua Luna 2l' })).toContainText('$ 880');
  await pc.getByPlaceholder('Buscar por nombre, código o categoría…').fill('');
});

test('the inventory file of Registros imports back without a change, and bad files are told apart', async () => {
  const inventory = join(server.dataDir, 'Registros', 'inventario-actual.csv');
  await expect.poll(async () => (await readFile(inventory, 'utf8')).split('\r\n').length, { timeout: 15_000 }).toBe(1502);
  const dialog = await openImport();
  await dialog.getByLabel('Elegí la planilla (CSV o Excel .xlsx)').setInputFiles(inventory);
  await expect(dialog.getByTestId('import-summary')).toContainText('0 productos nuevos');
  await expect(dialog.getByTestId('import-summary')).toContainText('1.500 códigos ya existen (0 con cambios)');
  await expect(dialog.getByRole('list', { name: 'Filas con problemas' })).toHaveCount(0);
  await expect(dialog.getByRole('button', { name: 'Importar 0 producto(s)' })).toBeDisabled();

  await dialog.getByLabel('Elegí la planilla (CSV o Excel .xlsx)').setInputFiles({ name: 'viejo.xls', mimeType: 'application/vnd.ms-excel', buffer: Buffer.from('x') });
  await expect(dialog.getByRole('alert')).toHaveText('Ese formato no se puede leer. Guardá la planilla como Excel (.xlsx) o CSV y elegila de nuevo.');
  await dialog.getByLabel('Elegí la planilla (CSV o Excel .xlsx)').setInputFiles({ name: 'roto.xlsx', mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', buffer: Buffer.from('no es un zip') });
  await expect(dialog.getByRole('alert')).toHaveText('No pude leer esa planilla de Excel. Probá guardarla de nuevo como .xlsx o como CSV.');
  await dialog.getByRole('button', { name: 'Cancelar' }).click();
});
