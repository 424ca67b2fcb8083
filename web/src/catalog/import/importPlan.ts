// Spreadsheet rows into the products an import creates or updates: each row
// read by the chosen columns, the rows that cannot be read and why, the codes
// recovered from a spreadsheet's number forms, and the barcodes that already
// exist (the person decides whether to update them).
import { findByCode } from '../../counter/barcode/findByCode';
import { qtyText } from '../../session/format';
import { NUMBER_RULES, numberError, TEXT_RULES, textError } from '../../session/records/limits';
import type { Product, WithId } from '../../session/records/types';
import { nextInternalCode } from '../pricing';
import type { DecimalMark } from '../../session/records/amount';
import { cellText, readCode, readDay, readNumber, type Cell, type SheetRow } from './cellValues';
import { FIELD_LABELS, type ColumnChoice, type ImportField } from './columns';

/** The most rows one import takes: the whole change must fit one write to the server. */
export const MAX_IMPORT_ROWS = 3000;

export interface ImportRow {
  /** The row's number in the spreadsheet, as the spreadsheet shows it. */
  line: number;
  /** The product this row updates, or null for a new one. */
  existing: WithId<Product> | null;
  /** The fields the row gives, as stored. */
  fields: Partial<Product>;
}

export interface ImportPlan {
  rows: ImportRow[];
  problems: { line: number; message: string }[];
  recovered: { line: number; from: string; to: string }[];
  /** Codes that lost their zeros and could be more than one code: not imported until a person writes them whole. */
  review: { line: number; from: string; options: string[] }[];
  /** Codes generated for rows without one. */
  generated: number;
  /** A problem with the column choice itself; nothing can be imported until it is fixed. */
  columnsError: string;
}

type Coded = Pick<WithId<Product>, 'id' | 'barcode' | 'internalCode'>;

const NUMBER_FIELDS = ['cost', 'price', 'stock', 'minStock'] as const;
const TEXT_FIELDS = [
  ['name', TEXT_RULES.name],
  ['category', TEXT_RULES.category],
  ['brand', TEXT_RULES.brand],
] as const;

function columnsProblem(columns: readonly ColumnChoice[]): string {
  const seen = new Set<ImportField>();
  for (const c of columns) {
    if (!c) continue;
    if (seen.has(c)) return `Hay dos columnas marcadas como "${FIELD_LABELS[c]}": dejá una sola`;
    seen.add(c);
  }
  if (!seen.has('name') && !seen.has('barcode')) return 'Elegí qué columna tiene el nombre del producto';
  return '';
}

/** How the file keeps its cells: the decimal mark it uses, and whether digits may have lost their zeros (CSV). */
export interface SheetSource {
  mark?: DecimalMark;
  csv: boolean;
  /** The sheet's own column titles, named in the messages. */
  titles?: readonly string[];
}

/** A price of 0 is refused below for a new product only: an update may bring costs alone. */
const IMPORT_RULES = { ...NUMBER_RULES, price: { ...NUMBER_RULES.price, zero: undefined } };

export function planImport<P extends WithId<Product>>(
  dataRows: readonly SheetRow[],
  columns: readonly ColumnChoice[],
  products: readonly P[],
  source: SheetSource = { csv: true },
): ImportPlan {
  const plan: ImportPlan = { rows: [], problems: [], recovered: [], review: [], generated: 0, columnsError: columnsProblem(columns) };
  if (plan.columnsError) return plan;
  if (dataRows.length > MAX_IMPORT_ROWS) {
    plan.columnsError = `La planilla tiene ${qtyText(dataRows.length)} filas; importá hasta ${qtyText(MAX_IMPORT_ROWS)} por vez (dividila en partes)`;
    return plan;
  }
  const at = (field: ImportField) => columns.indexOf(field);
  const firstLine = new Map<string, number>();
  // Codes handed out here count as used for the next row without one.
  const coded: Coded[] = [...products];

  const title = (field: ImportField) => source.titles?.[at(field)] || FIELD_LABELS[field];

  dataRows.forEach(({ line, cells }) => {
    const raw = (field: ImportField): Cell => {
      const i = at(field);
      const c = i >= 0 ? cells[i] : undefined;
      return typeof c === 'string' ? c.trim() : (c ?? '');
    };
    const cell = (field: ImportField) => cellText(raw(field));
    const fail = (message: string, field?: ImportField) =>
      plan.problems.push({ line, message: field ? `${message} (columna “${title(field)}”)` : message });

    const reading = readCode(raw('barcode'), products, !source.csv);
    if ('error' in reading) return fail(reading.error, 'barcode');
    if ('review' in reading) return plan.review.push({ line, from: cell('barcode'), options: reading.review });
    let code = reading.code;
    if (code.length > 20) return fail(`El código ${code.slice(0, 24)}… es muy largo: hasta 20 caracteres`, 'barcode');
    if (reading.recovered) plan.recovered.push({ line, from: cell('barcode'), to: code });

    // A row without a code is the product of the same name, when only one has it (the
    // inventory file lists products that have no barcode too).
    const existing = (code ? findByCode(products, code) : onlyNamed(products, cell('name'))) ?? null;
    const fields: Partial<Product> = {};
    for (const [field, rule] of TEXT_FIELDS) {
      if (at(field) < 0) continue;
      const text = cell(field);
      const message = textError(rule, text);
      if (message && !(field === 'name' && existing && text === '')) return fail(message, field);
      if (text || field !== 'name') fields[field] = text;
    }
    if (!existing && !fields.name) {
      return at('name') < 0 ? fail('El producto no existe y la planilla no trae su nombre') : fail('Falta el nombre', 'name');
    }

    for (const field of NUMBER_FIELDS) {
      if (at(field) < 0) continue;
      const read = readNumber(raw(field), source.mark);
      if ('error' in read) return fail(`"${cell(field).slice(0, 30)}" no es un número`, field);
      if (read.value === null) continue;
      const message = numberError(IMPORT_RULES[field], read.value);
      if (message) return fail(message, field);
      fields[field] = read.value;
    }
    if (at('expiry') >= 0) {
      const day = readDay(cell('expiry'));
      if (day === null) return fail(`"${cell('expiry').slice(0, 30)}" no es una fecha (usá 14/03/2025)`, 'expiry');
      fields.expiry = day;
    }
    if (!existing && !(Number(fields.price) > 0)) return fail('Falta el precio de venta', at('price') >= 0 ? 'price' : undefined);

    if (code || existing) {
      const key = existing ? existing.id : code;
      const before = firstLine.get(key);
      if (before !== undefined) {
        return fail(`${code ? `El código ${code}` : 'Ese producto'} ya está en la fila ${before}`, code ? 'barcode' : 'name');
      }
      firstLine.set(key, line);
    }
    if (!existing) {
      if (!code) {
        code = nextInternalCode(coded);
        plan.generated++;
        fields.internalCode = code;
      } else if (!/^\d+$/.test(code)) {
        // A code with letters is the shop's own internal code, as the editor stores it.
        if (findByCode(coded, code)) return fail(`El código ${code} ya está en la planilla`, 'barcode');
        fields.internalCode = code;
      }
      fields.barcode = code;
      coded.push({ id: `fila-${line}`, barcode: code, internalCode: fields.internalCode ?? '' });
    }
    plan.rows.push({ line, existing, fields });
  });
  return plan;
}

function onlyNamed<P extends { name: string }>(products: readonly P[], name: string): P | undefined {
  const wanted = name.trim().toLowerCase();
  if (!wanted) return undefined;
  const same = products.filter((p) => p.name.trim().toLowerCase() === wanted);
  return same.length === 1 ? same[0] : undefined;
}

/** What an update would change in an existing product: only the differing fields. */
export function changedFields(row: ImportRow): Partial<Product> {
  if (!row.existing) return row.fields;
  const out: Partial<Product> = {};
  for (const [key, value] of Object.entries(row.fields) as [keyof Product, unknown][]) {
    if (row.existing[key] !== value) (out as Record<string, unknown>)[key] = value;
  }
  return out;
}
