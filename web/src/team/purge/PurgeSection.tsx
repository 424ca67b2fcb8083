// "Borrar datos de prueba" (administrators): a month, a day or the whole
// history removed by the PC after a full backup, confirmed by typing a word.
// The counts come from the PC, over the whole history.
import { Trash2 } from 'lucide';
import { useEffect, useState, useSyncExternalStore } from 'react';
import type { PurgeCounts } from '../../session/actions/purgeRange';
import { useSession } from '../../session/SessionContext';
import { useLocalDay } from '../../session/useLocalDay';
import { Button } from '../../session/ui/Button';
import { Field, inputClass } from '../../session/ui/Field';
import { Icon } from '../../session/ui/Icon';
import { cn } from '../../session/ui/cn';
import { monthLabel } from '../../session/history/monthChoice';
import {
  confirmed,
  confirmWord,
  countLines,
  dayProblem,
  doneText,
  nothingToRemove,
  periodLabel,
  purgeArgs,
  purgeMonths,
  PURGE_MODES,
  type PurgeChoice,
  type PurgeMode,
} from './purgePeriod';

export function PurgeSection() {
  const { isAdmin } = useSession();
  return isAdmin ? <Purge /> : null;
}

function Purge() {
  const { act } = useSession();
  const today = useLocalDay();
  const [choice, setChoice] = useState<PurgeChoice>(() => ({ mode: 'mes', month: today.slice(0, 7), day: today }));
  const [restoreStock, setRestoreStock] = useState(true);
  const [alsoProducts, setAlsoProducts] = useState(false);
  const [typed, setTyped] = useState('');
  const [result, setResult] = useState('');
  const [busy, setBusy] = useState(false);
  const counts = useRemovalCounts(choice, today);
  const problem = choice.mode === 'dia' ? dayProblem(choice.day, today) : '';
  const label = periodLabel(choice);
  const word = confirmWord(choice.mode);

  const change = (next: Partial<PurgeChoice>) => {
    setChoice((c) => ({ ...c, ...next }));
    if (next.mode) {
      setTyped('');
      setResult('');
    }
  };
  const remove = async () => {
    setBusy(true);
    setTyped('');
    const done = await act.purgeRange(purgeArgs(choice, restoreStock, alsoProducts));
    setBusy(false);
    if (done) setResult(doneText(done.counts));
  };

  return (
    <section aria-labelledby="purge-title" className="section-drawn-when-seen rounded-xl border border-danger-line bg-surface p-4">
      <h2 id="purge-title" className="mb-2 flex items-center gap-2 text-lg font-bold text-danger-text">
        <Icon icon={Trash2} size={20} />
        Borrar datos de prueba
      </h2>
      <p className="mb-3 text-sm text-fg-muted">
        Para empezar de cero después de probar el sistema. Antes de borrar se guarda una copia completa en la carpeta de respaldos, así
        que si te arrepentís se puede recuperar. No se tocan los clientes de fiado, los usuarios ni la configuración.
      </p>
      <div role="group" aria-label="Qué borrar" className="mb-3 flex flex-wrap gap-2">
        {PURGE_MODES.map((m) => (
          <Button
            key={m.mode}
            size="small"
            variant={choice.mode === m.mode ? 'primary' : 'ghost'}
            aria-pressed={choice.mode === m.mode}
            onClick={() => change({ mode: m.mode as PurgeMode })}
          >
            {m.label}
          </Button>
        ))}
      </div>
      {choice.mode === 'mes' && (
        <Field label="¿Qué mes?">
          {(c) => (
            <select {...c} className={cn(inputClass, 'min-h-(--touch) w-auto')} value={choice.month} onChange={(e) => change({ month: e.target.value })}>
              {purgeMonths(today).map((m) => (
                <option key={m} value={m}>
                  {monthLabel(m)}
                </option>
              ))}
            </select>
          )}
        </Field>
      )}
      {choice.mode === 'dia' && (
        <Field label="¿Qué día?" error={problem}>
          {(c) => (
            <input
              {...c}
              type="date"
              max={today}
              className={cn(inputClass, 'min-h-(--touch) w-auto')}
              value={choice.day}
              onChange={(e) => change({ day: e.target.value })}
            />
          )}
        </Field>
      )}
      {!problem && (
        <div className="mt-3 flex flex-col gap-3">
          {counts.error && (
            <p role="alert" className="text-sm text-danger-text">
              {`No se pudo contar lo cargado en la PC: ${counts.error}`}
            </p>
          )}
          {!counts.value && !counts.error && <p className="text-sm text-fg-muted">Contando lo cargado…</p>}
          {counts.value && (
            <div>
              <p className="font-semibold">{`Se van a borrar de ${label}:`}</p>
              <ul aria-label="Se van a borrar" className="list-inside list-disc text-sm">
                {countLines(counts.value).map((line) => (
                  <li key={line}>{line}</li>
                ))}
              </ul>
            </div>
          )}
          <label className="flex items-start gap-3">
            <input type="checkbox" className="mt-1 size-5 shrink-0" checked={restoreStock} onChange={(e) => setRestoreStock(e.target.checked)} />
            <span>
              Dejar el stock como si esas ventas e ingresos nunca hubieran pasado
              <span className="block text-sm text-fg-muted">
                Lo vendido vuelve al stock y lo que habías ingresado se descuenta. Si lo destildás, el stock queda como está hoy.
              </span>
            </span>
          </label>
          {choice.mode === 'todo' && (
            <label className="flex items-start gap-3 text-danger-text">
              <input type="checkbox" className="mt-1 size-5 shrink-0" checked={alsoProducts} onChange={(e) => setAlsoProducts(e.target.checked)} />
              <span>
                Borrar también los productos y las promos
                <span className="block text-sm">Queda el sistema completamente vacío, como recién instalado.</span>
              </span>
            </label>
          )}
          {result ? (
            <p role="status" className="rounded-md bg-ok-soft p-3 text-sm text-ok-text">
              {result}
            </p>
          ) : counts.value && nothingToRemove(counts.value) && !(choice.mode === 'todo' && alsoProducts) ? (
            <p className="text-sm text-fg-muted">No hay nada cargado en ese período.</p>
          ) : (
            <div className="flex flex-wrap items-end gap-3">
              <Field
                label={
                  <>
                    Escribí <strong>{word}</strong> para confirmar
                  </>
                }
              >
                {(c) => (
                  <input
                    {...c}
                    className={cn(inputClass, 'min-h-(--touch) w-48')}
                    placeholder={word}
                    autoComplete="off"
                    value={typed}
                    onChange={(e) => setTyped(e.target.value)}
                  />
                )}
              </Field>
              <Button variant="danger" disabled={busy || !confirmed(typed, choice.mode)} onClick={() => void remove()}>
                {busy ? 'Borrando…' : `Borrar ${label}`}
              </Button>
            </div>
          )}
        </div>
      )}
    </section>
  );
}

const COUNT_AFTER_MS = 300;

/** What the chosen period holds, asked of the PC again whenever the records change. */
function useRemovalCounts(choice: PurgeChoice, today: string) {
  const { periods } = useSession();
  const version = useSyncExternalStore(periods.subscribe, periods.getVersion);
  const [state, setState] = useState<{ key: string; value: PurgeCounts | null; error: string }>({ key: '', value: null, error: '' });
  const problem = choice.mode === 'dia' ? dayProblem(choice.day, today) : '';
  const args = purgeArgs(choice, true, false);
  const key = `${args.from ?? ''}|${args.to ?? ''}`;
  useEffect(() => {
    if (problem) return;
    let live = true;
    // Asked once the page is drawn (and once a quick run of changes settles): the PC counts over the whole history.
    const timer = setTimeout(() => {
      periods.removalCounts({ from: args.from, to: args.to }).then(
        (value) => live && setState({ key, value, error: '' }),
        (err: { message?: string }) => live && setState({ key, value: null, error: err?.message || 'sin respuesta' }),
      );
    }, COUNT_AFTER_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
    // `args` is described by `key`.
  }, [periods, key, version, problem]);
  // The previous period's counts are not shown for the new one.
  return state.key === key ? state : { key, value: null, error: '' };
}
