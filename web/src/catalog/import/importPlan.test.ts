import { describe, expect, it } from 'vitest';
import { normProduct } from '../../session/records/normalize';
import { guessColumns } from './columns';
import { changedFields, MAX_IMPORT_ROWS, planImport } from './importPlan';

const catalog = [
  normProduct('agua', { name: 'Agua Luna', barcode: '0012345678905', price: 800, cost: 500, stock: 10 }),
  normProduct('pan', { name: 'Pan', barcode: 'K0001', internalCode: 'K0001', price: 500 }),
  normProduct('huevos', { name: 'Huevos sueltos', barcode: '', price: 200 }),
];
const columns = guessColumns(['Código', 'Producto', 'Categoría', 'Costo', 'Precio', 'Stock', 'Vencimiento']);

describe('an import plan', () => {
  it('reads good rows, reports bad ones with their line, recovers codes and finds existing ones', () => {
    const plan = planImport(
      [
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
      ],
      columns,
      catalog,
    );
    expect(plan.columnsError).toBe('');
    expect(plan.problems).toEqual([
      { line: 4, message: 'El código 7790001000019 ya está en la fila 2' },
      { line: 5, message: 'Ingresá el nombre' },
      { line: 6, message: 'Costo: "mucho" no es un número' },
      { line: 7, message: 'Falta el precio de venta' },
      { line: 8, message: expect.stringContaining('perdió dígitos') },
      { line: 10, message: 'Vencimiento: "mañana" no es una fecha (usá 14/03/2025)' },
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
    const plan = planImport([['0012345678905', '600']], guessColumns(['EAN', 'Costo']), catalog);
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
    const rows = Array.from({ length: MAX_IMPORT_ROWS + 1 }, () => ['x', '1']);
    expect(planImport(rows, ['name', 'price'], catalog).columnsError).toBe(
      'La planilla tiene 3.001 filas; importá hasta 3.000 por vez (dividila en partes)',
    );
  });
});
