// A setting edited in place: it shows the stored value (following other
// devices' changes) until the person starts typing, and saves when the field
// is left. What is saved, and whether at all, is the caller's rule.
import { useState, type InputHTMLAttributes } from 'react';
import type { AmountKind } from '../../session/amountEcho';
import { AmountEcho } from '../../session/ui/AmountEcho';
import { Field, inputClass } from '../../session/ui/Field';
import { cn } from '../../session/ui/cn';

interface SettingFieldProps {
  label: string;
  hint?: string;
  stored: string;
  /** Called with the typed text when the field is left; returns a message to show, or "". */
  onSave: (text: string) => string;
  input?: InputHTMLAttributes<HTMLInputElement>;
  /** An amount field: what was understood is shown under it while it is typed. */
  echo?: AmountKind;
}

export function SettingField({ label, hint, stored, onSave, input, echo }: SettingFieldProps) {
  const [draft, setDraft] = useState<string | null>(null);
  const [note, setNote] = useState('');
  return (
    <Field label={label} hint={note || hint}>
      {(c) => (
        <>
          <input
            {...c}
            {...input}
            className={cn(inputClass, 'min-h-(--touch)')}
            value={draft ?? stored}
            onFocus={() => setDraft(stored)}
            onChange={(e) => setDraft(e.target.value)}
            onBlur={() => {
              if (draft !== null) setNote(onSave(draft));
              setDraft(null);
            }}
            onKeyDown={(e) => {
              if (e.key === 'Enter') e.currentTarget.blur();
            }}
          />
          {echo && draft !== null && <AmountEcho text={draft} kind={echo} />}
        </>
      )}
    </Field>
  );
}
