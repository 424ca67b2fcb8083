import { describe, expect, it } from 'vitest';
import { normProduct } from '../../session/records/normalize';
import type { Cell } from './cellValues';
import { guessColumns } from './columns';
import { changedFields, MAX_IMPORT_ROWS, planImport } from './importPlan';

const catalog = [
  normProduct('agua', { name: 'Agua Luna', barcode: '0012345678905', price: 800, cost: 500, stock: 10 }),
  normProduct('pan', { name: 'Pan', barcode: 'K0001', internalCode: 'K0001', price: 500 }),
  normProduct('huevos', { name: 'Huevos sueltos', barcode: '', price: 200 }),
];
/** Data rows under a header in row 1, as a spreadsheet numbers them. */
const sheet = (rows: Cell[][]) => rows.map((cells, i) => ({ line: i + 2, cells }));
const columns = guessColumns(['Código', 'Producto', 'Categoría', 'Costo', 'Precio', 'Stock', 'Vencimiento']);

describe('an import plan', () => {
  it('reads good rows, reports bad ones with their line, recovers codes and finds existing ones', () => {
    const plan = planImport(
      sheet([
        ['7790001000019', 'Galletitas', 'Almacén', '1000', '1490', '12', '14/03/2030'],
        ['12345678905', 'Agua Luna 2l', 'Bebidas', '550', '880', '10', ''],
        ['7790001000019', 'Otra vez', '', '1', '2', '', ''],
        ['7795550000015', '', '', '1', '2', '', ''],
        ['7791234567898', 'Caro', '', 'mucho', '2', '', ''],
        ['7795550000022', 'Sin precio', '', '100', '', '', ''],
        ['7,79E+12', 'Perdido', '', '1', '2', '', ''],
        ['', 'Sin código', '', '1', '2', '', ''],
        ['20012304', 'Vence mal', '', '1', '2', '', 'mañana'],
        ['', 'huevos sueltos', '', '', '250', '', ''], // no code: the product of that name
      ]),
      columns,
      catalog,
    );
    expect(plan.columnsError).toBe('');
    expect(plan.problems).toEqual([
      { line: 4, message: 'El código 7790001000019 ya está en la fila 2 (columna “Código de barras”)' },
      { line: 5, message: 'Ingresá el nombre (columna “Nombre”)' },
      { line: 6, message: '"mucho" no es un número (columna “Costo”)' },
      { line: 7, message: 'Falta el precio de venta (columna “Precio de venta”)' },
      { line: 8, message: expect.stringContaining('perdió dígitos') },
      { line: 10, message: '"mañana" no es una fecha (usá 14/03/2025) (columna “Vencimiento”)' },
    ]);
    expect(plan.recovered).toEqual([{ line: 3, from: '12345678905', to: '0012345678905' }]);
    expect(plan.generated).toBe(1);
    expect(plan.rows.map((r) => [r.line, r.existing?.id ?? null, r.fields.barcode ?? null])).toEqual([
      [2, null, '7790001000019'],
      [3, 'agua', null],
      [9, null, 'K0002'],
      [11, 'huevos', null],
    ]);
    expect(plan.rows[0]?.fields).toEqual({
      name: 'Galletitas',
      category: 'Almacén',
      cost: 1000,
      price: 1490,
      stock: 12,
      expiry: '2030-03-14',
      barcode: '7790001000019',
    });
    expect(changedFields(plan.rows[1]!)).toEqual({ name: 'Agua Luna 2l', category: 'Bebidas', cost: 550, price: 880 });
  });

  it('updates existing products from a list of codes and costs alone', () => {
    const plan = planImport(sheet([['0012345678905', '600']]), guessColumns(['EAN', 'Costo']), catalog);
    expect(plan.problems).toEqual([]);
    expect(plan.rows).toEqual([{ line: 2, existing: catalog[0], fields: { cost: 600 } }]);
  });

  it.each([
    [['Costo', 'Precio'], 'Elegí qué columna tiene el nombre del producto'],
    [['Producto', 'Precio', 'Precio'], ''],
  ])('columns %j: %j', (header, message) => {
    expect(planImport([], guessColumns(header), catalog).columnsError).toBe(message);
  });

  it('refuses two columns for one field and too many rows', () => {
    expect(planImport([], ['name', 'price', 'price'], catalog).columnsError).toBe(
      'Hay dos columnas marcadas como "Precio de venta": dejá una sola',
    );
    const rows = sheet(Array.from({ length: MAX_IMPORT_ROWS + 1 }, () => ['x', '1']));
    expect(planImport(rows, ['name', 'price'], catalog).columnsError).toBe(
      'La planilla tiene 3.001 filas; importá hasta 3.000 por vez (dividila en partes)',
    );
  });
});

describe('codes that lost their zeros', () => {
  const shop = [
    normProduct('ean8', { name: 'Chicle', barcode: '00000017', price: 100 }),
    normProduct('upc', { name: 'Sopa', barcode: '036000291452', price: 900 }),
    normProduct('ean13', { name: 'Agua', barcode: '0012345678905', price: 800 }),
    normProduct('restricted', { name: 'Queso', barcode: '0000000123457', price: 5000 }),
    normProduct('plu', { name: 'Pan', barcode: 'K0001', internalCode: '00042', price: 500 }),
  ];
  const cols = guessColumns(['Código', 'Producto', 'Precio']);

  it.each<[Cell, string]>([
    [17, 'ean8'],
    [36000291452, 'upc'],
    [12345678905, 'ean13'],
    [123457, 'restricted'],
    [42, 'plu'],
    ['17', 'ean8'], // a CSV cell of bare digits may have come from a number too
    ['123457', 'restricted'],
  ])('%j is the product the shop already has, never a duplicate', (code, id) => {
    const plan = planImport(sheet([[code, '', 1000]]), cols, shop);
    expect(plan.rows.map((r) => r.existing?.id)).toEqual([id]);
    expect(plan.problems).toEqual([]);
  });

  it.each<[Cell, string[] | string]>([
    [7791234567898, '7791234567898'], // whole EAN-13
    [96385074, '96385074'], // whole EAN-8
    [12345678905, '0012345678905'], // 11 digits and a right check digit: only an EAN-13 fits
    [36000291452, '0036000291452'], // a UPC-A, kept in its EAN-13 form (the counter finds both)
    [4321, '4321'], // no check digit fits: a code of the shop's own
    [17, ['00000017', '0000000000017', '17']], // EAN-8, EAN-13 or the number itself: a person decides
    [123457, ['00123457', '0000000123457', '123457']],
  ])('a new product\'s %j reads as %j', (code, want) => {
    const plan = planImport(sheet([[code, 'Nuevo', 1000]]), cols, []);
    if (Array.isArray(want)) {
      expect(plan.rows).toEqual([]);
      expect(plan.review).toEqual([{ line: 2, from: String(code), options: want }]);
    } else {
      expect(plan.rows.map((r) => r.fields.barcode)).toEqual([want]);
    }
  });

  it('a spreadsheet\'s text cell keeps the code it holds, and a formula-text code reads as its text', () => {
    const xlsx = planImport(sheet([['00017', 'A', 1], ['17', 'B', 1]]), cols, [], { csv: false });
    expect(xlsx.rows.map((r) => r.fields.barcode)).toEqual(['00017', '17']);
    const csv = planImport(sheet([['="00017"', 'A', '1']]), cols, []);
    expect(csv.rows.map((r) => r.fields.barcode)).toEqual(['00017']);
  });
});

describe('numbers and rows as the sheet has them', () => {
  const cols = guessColumns(['Código', 'Producto', 'Costo', 'Precio', 'Stock']);

  it('takes a stored number as that number and reads text by the file\'s decimal mark', () => {
    const stored = planImport([{ line: 2, cells: ['7790001000019', 'Vino', 412.5, 499.125, 1.125] }], cols, [], { csv: false });
    expect(stored.rows[0]?.fields).toMatchObject({ cost: 412.5, price: 499.125, stock: 1.125 });
    const semicolon = planImport([{ line: 2, cells: ['7790001000019', 'Vino', '412,5', '1.499,125', '1,125'] }], cols, [], { mark: ',', csv: true });
    expect(semicolon.rows[0]?.fields).toMatchObject({ cost: 412.5, price: 1499.125, stock: 1.125 });
    const comma = planImport([{ line: 2, cells: ['7790001000019', 'Vino', '412.5', '1,499.125', '1.125'] }], cols, [], { mark: '.', csv: true });
    expect(comma.rows[0]?.fields).toMatchObject({ cost: 412.5, price: 1499.125, stock: 1.125 });
  });

  it('reports the sheet\'s own row numbers and names the column of each refusal', () => {
    const plan = planImport(
      [
        { line: 2, cells: ['7790001000019', 'Vino', 100, -5, 1] },
        // row 3 was blank in the sheet
        { line: 4, cells: ['7791234567898', 'Aceite', -1, 200, 1] },
        { line: 5, cells: ['7790001000026', 'Fideos', 100, 200, '1.2.3'] },
      ],
      cols,
      [],
      { csv: false, titles: ['EAN', 'Artículo', 'P. Costo', 'PVP', 'Existencia'] },
    );
    expect(plan.problems).toEqual([
      { line: 2, message: 'El precio no puede ser negativo (columna “PVP”)' },
      { line: 4, message: 'El costo no puede ser negativo (columna “P. Costo”)' },
      { line: 5, message: '"1.2.3" no es un número (columna “Existencia”)' },
    ]);
  });
});
