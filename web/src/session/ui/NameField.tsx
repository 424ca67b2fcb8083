// The person's name as the start screen asks for it, the first time on a
// device: the welcome line and the field "Tu nombre".
import { Field, inputClass } from './Field';

export function WelcomeLine() {
  return (
    <p className="text-fg-muted">
      ¡Bienvenido/a! Contanos cómo te llamás. Tu nombre va a figurar en cada venta y cambio que hagas.
    </p>
  );
}

interface NameFieldProps {
  value: string;
  onChange: (value: string) => void;
  error?: string;
  hint?: string;
  maxLength?: number;
}

export function NameField({ value, onChange, error, hint, maxLength }: NameFieldProps) {
  return (
    <Field label="Tu nombre" error={error} hint={hint}>
      {(control) => (
        <input
          {...control}
          className={inputClass}
          value={value}
          placeholder="Ej: Ana"
          autoComplete="name"
          maxLength={maxLength}
          autoFocus
          onChange={(e) => onChange(e.target.value)}
        />
      )}
    </Field>
  );
}
