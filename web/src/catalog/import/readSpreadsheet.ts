// A chosen file as rows of cell texts: CSV read here, XLSX through the
// spreadsheet reader, which is fetched only now (its own script) so the
// application's first load does not carry it.
import { csvRows } from './csvRows';
import { decodeText } from './decodeText';

export const MAX_FILE_BYTES = 10 * 1024 * 1024;

export type SheetReading = { rows: string[][] } | { error: string };

function isXlsx(file: File): boolean {
  return /\.xlsx$/i.test(file.name) || file.type === 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';
}

/** A cell as text: numbers exactly as stored (the reader is told not to parse them), days as 2025-03-14. */
function cellText(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (value instanceof Date) {
    if (Number.isNaN(value.getTime())) return '';
    // The reader gives a spreadsheet day as midnight UTC.
    return value.toISOString().slice(0, 10);
  }
  return String(value);
}

export async function readSpreadsheet(file: File): Promise<SheetReading> {
  if (file.size > MAX_FILE_BYTES) return { error: 'La planilla pesa más de 10 MB. Guardá solo la hoja de productos.' };
  if (/\.(xls|ods|numbers)$/i.test(file.name)) {
    return { error: 'Ese formato no se puede leer. Guardá la planilla como Excel (.xlsx) o CSV y elegila de nuevo.' };
  }
  if (isXlsx(file)) {
    try {
      const { readSheet } = await import('./xlsx');
      const data = await readSheet<string>(file, { parseNumber: (text) => text, trim: false });
      return { rows: data.map((row) => row.map(cellText)).filter((row) => row.some((c) => c.trim() !== '')) };
    } catch {
      return { error: 'No pude leer esa planilla de Excel. Probá guardarla de nuevo como .xlsx o como CSV.' };
    }
  }
  try {
    const text = decodeText(new Uint8Array(await file.arrayBuffer()));
    if (text.includes('\u0000')) return { error: 'Ese archivo no es una planilla CSV ni Excel (.xlsx).' };
    return { rows: csvRows(text) };
  } catch {
    return { error: 'No pude abrir ese archivo. Probá elegirlo de nuevo.' };
  }
}
