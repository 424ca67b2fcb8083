// The line under an amount field that says what was understood ("= $ 1.500,00")
// or why the text cannot be read, so a misreading is seen before it is saved.
import { amountEcho, type AmountKind } from '../amountEcho';
import { cn } from './cn';

export function AmountEcho({ text, kind = 'money', className }: { text: string; kind?: AmountKind; className?: string }) {
  const echo = amountEcho(text, kind);
  if (!echo) return null;
  return (
    <p data-echo="" className={cn('text-xs tabular-nums', echo.ok ? 'text-fg-muted' : 'font-semibold text-danger-text', className)}>
      {echo.text}
    </p>
  );
}
