// Files saved by a real spreadsheet program (see fixtures/make-fixtures.sh):
// what an import would store from each, to the cent.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { normProduct } from '../../session/records/normalize';
import { cellText } from './cellValues';
import { guessColumns } from './columns';
import { planImport } from './importPlan';
import { readSpreadsheet } from './readSpreadsheet';

const shop = [normProduct('sopa', { name: 'Sopa', barcode: '036000291452', cost: 1400, price: 2000, stock: 1 })];

async function planOf(name: string, type: string) {
  const bytes = readFileSync(join(__dirname, 'fixtures', name));
  const read = await readSpreadsheet(new File([bytes], name, { type }));
  if ('error' in read) throw new Error(read.error);
  const [header, ...rows] = read.rows;
  const titles = header!.cells.map((c) => cellText(c));
  return planImport(rows, guessColumns(titles), shop, { mark: read.mark, csv: read.csv, titles });
}

describe.each([
  ['precios-con-formulas.xlsx', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet'],
  ['precios-punto-y-coma.csv', 'text/csv'],
  ['precios-coma.csv', 'text/csv'],
])('%s', (name, type) => {
  it('stores every price, cost and stock as the sheet has it, with the sheet\'s row numbers', async () => {
    const plan = await planOf(name, type);
    expect(plan.rows.map((r) => ({ line: r.line, existing: r.existing?.id ?? null, ...r.fields }))).toEqual([
      { line: 2, existing: null, barcode: '7790001000019', name: 'Vino tinto', category: 'Bebidas', cost: 412.5, price: 499.125, stock: 12 },
      { line: 4, existing: null, barcode: '00000017', name: 'Chicle', category: 'Golosinas', cost: 10.5, price: 12.705, stock: 1.125 },
      // The UPC-A that lost its zero is the shop's Sopa, not a new product.
      { line: 5, existing: 'sopa', name: 'Sopa', category: 'Almacén', cost: 1500, price: 2100, stock: 3 },
    ]);
    expect(plan.recovered).toEqual([{ line: 5, from: '36000291452', to: '036000291452' }]);
    expect(plan.problems).toEqual([{ line: 6, message: 'El precio no puede ser negativo (columna “Precio”)' }]);
    expect(plan.review).toEqual([{ line: 7, from: '17', options: ['00000017', '0000000000017', '17'] }]);
  });
});
