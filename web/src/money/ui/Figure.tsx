// A labelled amount at the top of the money pages, and the pill that tags a row.
import type { ReactNode } from 'react';
import { cn } from '../../session/ui/cn';
import { inputClass } from '../../session/ui/Field';

export type Tone = 'plain' | 'ok' | 'warn' | 'danger';

const TONES: Record<Tone, string> = {
  plain: '',
  ok: 'text-ok-text',
  warn: 'text-warn-text',
  danger: 'text-danger-text',
};

const PILLS: Record<Tone, string> = {
  plain: 'bg-surface-3 text-fg-muted',
  ok: 'bg-ok-soft text-ok-text',
  warn: 'bg-warn-soft text-warn-text',
  danger: 'bg-danger-soft text-danger-text',
};

export function Figure({ label, value, tone = 'plain', testId }: { label: string; value: ReactNode; tone?: Tone; testId?: string }) {
  return (
    <div className="min-w-0 rounded-lg border border-border bg-surface p-3" data-testid={testId}>
      <p className="text-sm text-fg-muted">{label}</p>
      <p className={cn('text-xl font-bold tabular-nums wrap-anywhere', TONES[tone])}>{value}</p>
    </div>
  );
}

export function Pill({ tone = 'plain', children }: { tone?: Tone; children: ReactNode }) {
  return <span className={cn('inline-block rounded-full px-2 py-0.5 text-xs font-semibold whitespace-nowrap', PILLS[tone])}>{children}</span>;
}

export function toneText(tone: Tone): string {
  return TONES[tone];
}

/** Text fields of the money forms: a touch-sized input. */
export const fieldClass = cn(inputClass, 'min-h-(--touch)');

/** A form error in its red box. */
export function FormError({ message }: { message: string }) {
  if (!message) return null;
  return (
    <p role="alert" className="rounded-md border border-danger-line bg-danger-soft px-3 py-2 text-sm text-danger-text">
      {message}
    </p>
  );
}
