// CSV text into rows of cells. The separator is guessed from the first line
// (";" as Excel writes it here, "," or a tab), quotes follow the usual rules
// (a doubled quote inside quotes is one quote, line breaks inside quotes stay),
// and every record keeps its row number as a spreadsheet opening the file
// would show it (blank lines are rows too, and are left out).
import type { SheetRow } from './cellValues';

const SEPARATORS = [';', ',', '\t'] as const;

/** The separator that splits the first line, outside quotes, the most times. */
export function guessSeparator(text: string): string {
  const counts = new Map<string, number>(SEPARATORS.map((s) => [s, 0]));
  let quoted = false;
  for (const ch of text) {
    if (ch === '"') quoted = !quoted;
    else if (!quoted && (ch === '\n' || ch === '\r')) break;
    else if (!quoted && counts.has(ch)) counts.set(ch, (counts.get(ch) ?? 0) + 1);
  }
  let best = ';';
  for (const s of SEPARATORS) if ((counts.get(s) ?? 0) > (counts.get(best) ?? 0)) best = s;
  return best;
}

export function csvRows(text: string, separator = guessSeparator(text)): SheetRow[] {
  const rows: SheetRow[] = [];
  let row: string[] = [];
  let cell = '';
  let quoted = false;
  let line = 0;
  const endRow = () => {
    row.push(cell);
    line++;
    if (row.some((c) => c.trim() !== '')) rows.push({ line, cells: row });
    row = [];
    cell = '';
  };
  for (let i = 0; i < text.length; i++) {
    const ch = text[i];
    if (quoted) {
      if (ch === '"') {
        if (text[i + 1] === '"') {
          cell += '"';
          i++;
        } else quoted = false;
      } else cell += ch;
    } else if (ch === '"' && cell.trim() === '') {
      quoted = true;
      cell = '';
    } else if (ch === separator) {
      row.push(cell);
      cell = '';
    } else if (ch === '\r' || ch === '\n') {
      if (ch === '\r' && text[i + 1] === '\n') i++;
      endRow();
    } else cell += ch;
  }
  if (cell !== '' || row.length > 0) endRow();
  return rows;
}
