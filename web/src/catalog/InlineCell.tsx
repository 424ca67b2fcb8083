// A products table cell an administrator corrects in place: a press turns it
// into an input; Enter or leaving commits, Escape drops the edit. A value that
// cannot be saved keeps the input open with the reason under it; a price below
// the cost asks once, and committing the same value again saves it.
import { useId, useRef, useState } from 'react';
import { money } from '../session/format';
import { fieldText } from '../session/records/amount';
import { useSession } from '../session/SessionContext';
import { AmountEcho } from '../session/ui/AmountEcho';
import { inputClass } from '../session/ui/Field';
import { cn } from '../session/ui/cn';
import { inlineOutcome, type InlineField } from './inlineEdit';

interface InlineCellProps {
  productId: string;
  field: InlineField;
  value: string | number;
  label: string;
  /** The product's cost and price as they are now, for the question about selling below cost. */
  product: { cost: number; price: number };
}

interface Note {
  text: string;
  /** The typed text the question was asked about; committing it again confirms. */
  askedFor?: string;
}

export function InlineCell({ productId, field, value, label, product }: InlineCellProps) {
  const { act } = useSession();
  const [typed, setTyped] = useState<string | null>(null);
  const [note, setNote] = useState<Note | null>(null);
  const done = useRef(false);
  const noteId = useId();
  const numeric = field === 'cost' || field === 'price';

  const close = () => {
    done.current = true;
    setTyped(null);
    setNote(null);
  };

  const commit = () => {
    if (done.current || typed === null) return;
    const outcome = inlineOutcome(field, value, typed, product);
    if (outcome.kind === 'keep') return close();
    if (outcome.kind === 'error') return setNote({ text: outcome.message });
    if (outcome.kind === 'ask' && note?.askedFor !== typed) return setNote({ text: outcome.message, askedFor: typed });
    act.quickEdit(productId, { [field]: outcome.value });
    close();
  };

  if (typed !== null) {
    return (
      <div className="flex flex-col gap-1">
        <input
          autoFocus
          aria-label={label}
          aria-invalid={note !== null && note.askedFor === undefined ? true : undefined}
          aria-describedby={note ? noteId : undefined}
          className={cn(inputClass, 'min-h-9 py-1 text-sm')}
          type="text"
          inputMode={numeric ? 'decimal' : undefined}
          autoComplete="off"
          maxLength={numeric ? undefined : 200}
          value={typed}
          onChange={(e) => {
            setTyped(e.target.value);
            if (note?.askedFor === undefined) setNote(null);
          }}
          onBlur={commit}
          onKeyDown={(e) => {
            if (e.key === 'Enter') commit();
            if (e.key === 'Escape') {
              e.stopPropagation();
              close();
            }
          }}
        />
        {numeric && !note && <AmountEcho text={typed} />}
        {note && (
          <p
            id={noteId}
            role="alert"
            className={cn('text-xs font-semibold', note.askedFor === undefined ? 'text-danger-text' : 'text-warn-text')}
          >
            {note.text}
            {note.askedFor !== undefined && ' · Enter para guardar igual'}
          </p>
        )}
      </div>
    );
  }
  const shown = numeric ? money(Number(value)) : String(value);
  return (
    <button
      type="button"
      title="Tocá para editar"
      aria-label={`${label}: ${shown || 'vacío'}`}
      className={cn(
        'w-full rounded px-1 py-1 text-left hover:bg-surface-2',
        numeric ? 'whitespace-nowrap' : 'line-clamp-2 [overflow-wrap:anywhere]',
      )}
      onClick={() => {
        done.current = false;
        setNote(null);
        setTyped(numeric ? fieldText(Number(value)) : String(value));
      }}
    >
      {shown === '' ? <span className="text-fg-muted">—</span> : shown}
    </button>
  );
}
