// A chosen file as rows of cell texts: CSV read here, XLSX through the
// spreadsheet reader, which is fetched only now (its own script) so the
// application's first load does not carry it.
import type { DecimalMark } from '../../session/records/amount';
import { unwrapFormulaText, type Cell, type SheetRow } from './cellValues';
import { csvRows, guessSeparator } from './csvRows';
import { decodeText } from './decodeText';

export const MAX_FILE_BYTES = 10 * 1024 * 1024;

/**
 * The rows that hold something, each with its row number in the sheet. `mark`
 * is the decimal mark a CSV file's separator gives away (";" goes with the
 * comma, "," with the point); `csv` says that digits may have lost their zeros.
 */
export type SheetReading = { rows: SheetRow[]; mark?: DecimalMark; csv: boolean } | { error: string };

function isXlsx(file: File): boolean {
  return /\.xlsx$/i.test(file.name) || file.type === 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';
}

/** A cell as the import reads it: numbers as the numbers stored, days as 2025-03-14, the rest as text. */
function sheetCell(value: unknown): Cell {
  if (value === null || value === undefined) return '';
  if (typeof value === 'number') return value;
  if (value instanceof Date) {
    if (Number.isNaN(value.getTime())) return '';
    // The reader gives a spreadsheet day as midnight UTC.
    return value.toISOString().slice(0, 10);
  }
  return String(value);
}

const filled = (cells: readonly Cell[]) => cells.some((c) => typeof c === 'number' || c.trim() !== '');

export async function readSpreadsheet(file: File): Promise<SheetReading> {
  if (file.size > MAX_FILE_BYTES) return { error: 'La planilla pesa más de 10 MB. Guardá solo la hoja de productos.' };
  if (/\.(xls|ods|numbers)$/i.test(file.name)) {
    return { error: 'Ese formato no se puede leer. Guardá la planilla como Excel (.xlsx) o CSV y elegila de nuevo.' };
  }
  if (isXlsx(file)) {
    try {
      const { readSheet } = await import('./xlsx');
      const data = await readSheet(file, { trim: false });
      // The reader's first row is the sheet's row 1, and blank rows keep their place.
      const rows = data.map((row, i) => ({ line: i + 1, cells: row.map(sheetCell) })).filter((row) => filled(row.cells));
      return { rows, csv: false };
    } catch {
      return { error: 'No pude leer esa planilla de Excel. Probá guardarla de nuevo como .xlsx o como CSV.' };
    }
  }
  try {
    const text = decodeText(new Uint8Array(await file.arrayBuffer()));
    if (text.includes('\u0000')) return { error: 'Ese archivo no es una planilla CSV ni Excel (.xlsx).' };
    const separator = guessSeparator(text);
    const mark: DecimalMark | undefined = separator === ';' ? ',' : separator === ',' ? '.' : undefined;
    const rows = csvRows(text, separator).map((row) => ({ ...row, cells: row.cells.map((c) => unwrapFormulaText(c as string)) }));
    return { rows, mark, csv: true };
  } catch {
    return { error: 'No pude abrir ese archivo. Probá elegirlo de nuevo.' };
  }
}
