// A form field: its label over the input (the label is the input's accessible
// name), then either an error (announced, with a warning icon) or a hint.
import { useId, type ReactNode } from 'react';
import { TriangleAlert } from 'lucide';
import { Icon } from './Icon';

export interface FieldControl {
  id: string;
  'aria-describedby'?: string;
  'aria-invalid'?: boolean;
}

interface FieldProps {
  label: ReactNode;
  error?: string;
  hint?: ReactNode;
  children: (control: FieldControl) => ReactNode;
}

export function Field({ label, error, hint, children }: FieldProps) {
  const id = useId();
  const noteId = `${id}-note`;
  const note = error || hint;
  return (
    <div className="flex flex-col gap-1">
      <label htmlFor={id} className="text-sm font-semibold">
        {label}
      </label>
      {children({ id, 'aria-describedby': note ? noteId : undefined, 'aria-invalid': error ? true : undefined })}
      {error ? (
        <p id={noteId} role="alert" className="flex items-center gap-1 text-sm text-danger-text">
          <Icon icon={TriangleAlert} size={16} />
          {error}
        </p>
      ) : (
        hint && (
          <p id={noteId} className="text-sm text-fg-muted">
            {hint}
          </p>
        )
      )}
    </div>
  );
}

export { inputClass } from './inputClass';
