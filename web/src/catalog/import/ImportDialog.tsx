// "Importar planilla": a shop's or a supplier's product list from a CSV or
// Excel file. The columns are guessed and can be reassigned, unreadable rows
// are listed with the reason, existing barcodes are updated or skipped as the
// person chooses, and everything is saved as one change.
import { useMemo, useState } from 'react';
import { countText, qtyText, shortText } from '../../session/format';
import { useSession } from '../../session/SessionContext';
import { Button } from '../../session/ui/Button';
import { Dialog } from '../../session/ui/Dialog';
import { inputClass } from '../../session/ui/Field';
import { cn } from '../../session/ui/cn';
import type { DecimalMark } from '../../session/records/amount';
import { cellText, type SheetRow } from './cellValues';
import { FIELD_LABELS, guessColumns, type ColumnChoice, type ImportField } from './columns';
import { changedFields, planImport } from './importPlan';
import { readSpreadsheet } from './readSpreadsheet';

const LISTED = 50;
const PREVIEW_ROWS = 5;

interface Sheet {
  fileName: string;
  header: string[];
  rows: SheetRow[];
  mark?: DecimalMark;
  csv: boolean;
}

export function ImportDialog({ onClose }: { onClose: () => void }) {
  const { data, act } = useSession();
  const [sheet, setSheet] = useState<Sheet | null>(null);
  const [columns, setColumns] = useState<ColumnChoice[]>([]);
  const [update, setUpdate] = useState(true);
  const [error, setError] = useState('');
  const [reading, setReading] = useState(false);

  const choose = async (file: File | undefined) => {
    if (!file) return;
    setReading(true);
    setError('');
    const read = await readSpreadsheet(file);
    setReading(false);
    if ('error' in read) {
      setError(read.error);
      return;
    }
    const [header, ...rows] = read.rows;
    if (!header || rows.length === 0) {
      setError('La planilla no tiene filas de productos debajo de los títulos.');
      return;
    }
    const width = Math.max(header.cells.length, ...rows.map((r) => r.cells.length));
    const titles = Array.from({ length: width }, (_, i) => cellText(header.cells[i]).trim() || `Columna ${i + 1}`);
    setSheet({ fileName: file.name, header: titles, rows, mark: read.mark, csv: read.csv });
    setColumns(guessColumns(titles));
  };

  const plan = useMemo(
    () => (sheet ? planImport(sheet.rows, columns, data.products, { mark: sheet.mark, csv: sheet.csv, titles: sheet.header }) : null),
    [sheet, columns, data.products],
  );
  const fresh = plan?.rows.filter((r) => !r.existing) ?? [];
  const existing = plan?.rows.filter((r) => r.existing) ?? [];
  const changing = existing.filter((r) => Object.keys(changedFields(r)).length > 0);
  const count = fresh.length + (update ? changing.length : 0);

  const confirm = () => {
    if (!plan || !sheet || count === 0) return;
    const rows = [...fresh, ...(update ? changing : [])].map((r) => ({ existingId: r.existing?.id ?? null, fields: r.fields }));
    act.importProducts(rows, shortText(sheet.fileName, 60), update);
    onClose();
  };

  const setColumn = (index: number, field: ColumnChoice) => setColumns((c) => c.map((v, i) => (i === index ? field : v)));
  const select = cn(inputClass, 'min-h-(--touch) text-sm');

  return (
    <Dialog
      wide
      title="Importar productos desde una planilla"
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Cancelar
          </Button>
          <Button disabled={count === 0 || !!plan?.columnsError} className="disabled:opacity-50" onClick={confirm}>
            Importar {qtyText(count)} producto(s)
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4">
        <div className="flex flex-col gap-1">
          <label htmlFor="import-file" className="text-sm font-semibold">
            Elegí la planilla (CSV o Excel .xlsx)
          </label>
          <input
            id="import-file"
            type="file"
            accept=".csv,.txt,.xlsx,text/csv,application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"
            className="text-sm"
            onChange={(e) => {
              void choose(e.target.files?.[0]);
              e.target.value = '';
            }}
          />
          <p className="text-sm text-fg-muted">
            La primera fila tiene que tener los títulos (Código, Producto, Categoría, Costo, Precio, Stock…). Sirve también el
            archivo “inventario-actual.csv” de la carpeta Registros.
          </p>
        </div>
        {reading && <p role="status">Leyendo la planilla…</p>}
        {error && (
          <p role="alert" className="rounded-md border border-danger bg-danger-soft p-3 font-semibold text-danger-text">
            {error}
          </p>
        )}
        {sheet && plan && (
          <>
            <p className="font-semibold">
              {shortText(sheet.fileName, 60)} · {countText(sheet.rows.length, 'fila', 'filas')}
            </p>
            <div className="overflow-x-auto rounded-lg border border-border">
              <table className="min-w-full text-sm">
                <thead>
                  <tr>
                    {sheet.header.map((title, i) => (
                      <th key={i} scope="col" className="min-w-36 p-2 text-left align-top">
                        <span className="mb-1 block truncate">{shortText(title, 30)}</span>
                        <select
                          aria-label={`Columna ${shortText(title, 30)}`}
                          className={select}
                          value={columns[i] ?? ''}
                          onChange={(e) => setColumn(i, e.target.value as ColumnChoice)}
                        >
                          <option value="">No importar</option>
                          {(Object.keys(FIELD_LABELS) as ImportField[]).map((f) => (
                            <option key={f} value={f}>
                              {FIELD_LABELS[f]}
                            </option>
                          ))}
                        </select>
                      </th>
                    ))}
                  </tr>
                </thead>
                <tbody>
                  {sheet.rows.slice(0, PREVIEW_ROWS).map((row) => (
                    <tr key={row.line} className="border-t border-border">
                      {sheet.header.map((_, i) => (
                        <td key={i} className={cn('max-w-48 truncate p-2', !columns[i] && 'text-fg-muted')}>
                          {shortText(cellText(row.cells[i]), 40)}
                        </td>
                      ))}
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
            {plan.columnsError ? (
              <p role="alert" className="rounded-md border border-danger bg-danger-soft p-3 font-semibold text-danger-text">
                {plan.columnsError}
              </p>
            ) : (
              <ImportSummary
                freshCount={fresh.length}
                existingNames={existing.map((r) => r.existing?.name ?? '')}
                changingCount={changing.length}
                update={update}
                setUpdate={setUpdate}
                problems={plan.problems}
                recovered={plan.recovered}
                review={plan.review}
                generated={plan.generated}
              />
            )}
          </>
        )}
      </div>
    </Dialog>
  );
}

interface SummaryProps {
  freshCount: number;
  existingNames: string[];
  changingCount: number;
  update: boolean;
  setUpdate: (update: boolean) => void;
  problems: { line: number; message: string }[];
  recovered: { line: number; from: string; to: string }[];
  review: { line: number; from: string; options: string[] }[];
  generated: number;
}

function ImportSummary({ freshCount, existingNames, changingCount, update, setUpdate, problems, recovered, review, generated }: SummaryProps) {
  const more = (n: number) => (n > LISTED ? <li className="text-fg-muted">y {qtyText(n - LISTED)} más</li> : null);
  return (
    <div className="flex flex-col gap-3" data-testid="import-summary">
      <p>
        <strong>{countText(freshCount, 'producto nuevo', 'productos nuevos')}</strong>
        {generated > 0 && ` (${qtyText(generated)} sin código: se les genera un código interno)`}
      </p>
      {existingNames.length > 0 && (
        <fieldset className="flex flex-col gap-2 rounded-lg border border-border p-3">
          <legend className="px-1 font-semibold">
            {existingNames.length === 1 ? '1 código ya existe' : `${qtyText(existingNames.length)} códigos ya existen`} (
            {qtyText(changingCount)} con cambios)
          </legend>
          <label className="flex min-h-(--touch) items-center gap-2">
            <input type="radio" name="import-existing" checked={update} onChange={() => setUpdate(true)} />
            Actualizarlos con los datos de la planilla
          </label>
          <label className="flex min-h-(--touch) items-center gap-2">
            <input type="radio" name="import-existing" checked={!update} onChange={() => setUpdate(false)} />
            Dejarlos como están
          </label>
          <ul className="text-sm text-fg-muted" aria-label="Productos que ya existen">
            {existingNames.slice(0, LISTED).map((name, i) => (
              <li key={i}>{shortText(name, 60)}</li>
            ))}
            {more(existingNames.length)}
          </ul>
        </fieldset>
      )}
      {problems.length > 0 && (
        <section className="rounded-lg border border-danger p-3">
          <h3 className="font-semibold text-danger-text">
            {problems.length === 1 ? '1 fila no se puede leer' : `${qtyText(problems.length)} filas no se pueden leer`} (no se
            importan)
          </h3>
          <ul className="text-sm" aria-label="Filas con problemas">
            {problems.slice(0, LISTED).map((p) => (
              <li key={p.line}>
                Fila {p.line}: {p.message}
              </li>
            ))}
            {more(problems.length)}
          </ul>
        </section>
      )}
      {review.length > 0 && (
        <section className="rounded-lg border border-warn p-3">
          <h3 className="font-semibold">
            {review.length === 1 ? '1 código para revisar' : `${qtyText(review.length)} códigos para revisar`} (no se importan)
          </h3>
          <p className="text-sm text-fg-muted">
            La planilla les sacó los ceros del principio y pueden ser más de un código. Escribilos completos (con la columna
            como texto) y elegí la planilla de nuevo.
          </p>
          <ul className="text-sm" aria-label="Códigos para revisar">
            {review.slice(0, LISTED).map((r) => (
              <li key={r.line}>
                Fila {r.line}: {r.from} puede ser {r.options.slice(0, -1).join(', ')} o {r.options[r.options.length - 1]}
              </li>
            ))}
            {more(review.length)}
          </ul>
        </section>
      )}
      {recovered.length > 0 && (
        <section className="rounded-lg border border-warn p-3">
          <h3 className="font-semibold">
            {recovered.length === 1 ? '1 código recuperado' : `${qtyText(recovered.length)} códigos recuperados`} (la planilla les
            había sacado los ceros del principio)
          </h3>
          <ul className="text-sm" aria-label="Códigos recuperados">
            {recovered.slice(0, LISTED).map((r) => (
              <li key={r.line}>
                Fila {r.line}: {r.from} → {r.to}
              </li>
            ))}
            {more(recovered.length)}
          </ul>
        </section>
      )}
    </div>
  );
}
