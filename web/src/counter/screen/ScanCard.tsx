// The scan box with its message line, the "Producto sin código" button and the
// suggestions under it.
import type { ChangeEvent, KeyboardEvent, RefObject } from 'react';
import { CircleCheck, PackagePlus, TriangleAlert } from 'lucide';
import { money, qtyText } from '../../session/format';
import { SCAN_MAX } from '../../session/records/limits';
import { Button } from '../../session/ui/Button';
import { cn } from '../../session/ui/cn';
import { inputClass } from '../../session/ui/Field';
import { Icon } from '../../session/ui/Icon';
import type { CounterProduct } from '../counterProduct';
import type { Flash } from '../flash';

export interface ScanTexts {
  /** The box's accessible name. */
  label: string;
  placeholder: string;
  /** Under the box while no message is shown. */
  hint: string;
}

/** The fast counter's texts; the catalog counter has its own. */
const CAJA_TEXTS: ScanTexts = {
  label: 'Escanear producto',
  placeholder: 'Escaneá el código o escribí el nombre y Enter',
  hint: 'Listo para escanear · “3*código” suma 3 unidades · Enter vacío = cobrar',
};

interface ScanCardProps {
  box: RefObject<HTMLInputElement | null>;
  texts?: ScanTexts;
  /** Marker the guided tour points at. */
  tourMark?: string;
  text: string;
  flash: Flash | null;
  found: readonly CounterProduct[];
  inputMode: 'text' | 'none';
  /** `at` is when the key happened (the event's time stamp), on performance.now()'s clock. */
  onText: (text: string, at?: number) => void;
  onEnter: () => void;
  onBlur: () => void;
  onPick: (product: CounterProduct) => void;
  /** "Producto sin código", where the counter has it. */
  onManual?: () => void;
}

export function ScanCard(props: ScanCardProps) {
  const { box, text, flash, found, inputMode, texts = CAJA_TEXTS } = props;
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      props.onEnter();
    }
  };
  return (
    <section data-tour={props.tourMark} className="flex flex-col gap-2 rounded-xl border border-border bg-surface p-4">
      <input
        ref={box}
        aria-label={texts.label}
        placeholder={texts.placeholder}
        autoComplete="off"
        spellCheck={false}
        maxLength={SCAN_MAX}
        inputMode={inputMode}
        value={text}
        onChange={(e: ChangeEvent<HTMLInputElement>) => props.onText(e.target.value, e.timeStamp)}
        onKeyDown={onKeyDown}
        onBlur={props.onBlur}
        className={cn(inputClass, 'min-h-(--touch-lg) text-lg placeholder:text-[0.8125rem] sm:placeholder:text-lg')}
      />
      {flash ? (
        <p
          role="status"
          data-testid="scan-flash"
          className={cn(
            'flex items-center gap-2 text-sm font-semibold [overflow-wrap:anywhere]',
            flash.kind === 'ok' ? 'text-ok-text' : 'text-danger-text',
          )}
        >
          <Icon icon={flash.kind === 'ok' ? CircleCheck : TriangleAlert} size={18} className="shrink-0" />
          <span className="min-w-0">{flash.text}</span>
        </p>
      ) : (
        <p className="text-sm text-fg-muted">{texts.hint}</p>
      )}
      {props.onManual && (
        <div>
          <Button variant="ghost" size="small" icon={PackagePlus} onClick={props.onManual}>
            Producto sin código
          </Button>
        </div>
      )}
      {found.length > 0 && (
        <ul aria-label="Sugerencias" className="flex flex-col divide-y divide-border rounded-md border border-border">
          {found.map((p) => (
            <li key={p.id}>
              <button
                type="button"
                className="flex w-full items-center gap-3 px-3 py-2 text-left hover:bg-surface-2"
                onClick={() => props.onPick(p)}
              >
                <span className="min-w-0 flex-1">
                  <span className="block truncate font-semibold">{p.name}</span>
                  <span className="block truncate text-xs text-fg-muted">
                    {p.barcode} · stock {qtyText(p.stock)}
                  </span>
                </span>
                <span className="font-semibold">{money(p.price)}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
