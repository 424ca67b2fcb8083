// After a form's check fails, the field it marked invalid comes into view and
// takes the focus: the message next to it is where the person is looking,
// however far the dialog was scrolled from the button they pressed.
import { useEffect } from 'react';

/** `problem` is a new value on every failed check (null when none). */
export function useRevealInvalid(problem: object | null): void {
  useEffect(() => {
    if (!problem) return;
    const field = document.querySelector<HTMLElement>('[role="dialog"] [aria-invalid="true"]');
    field?.scrollIntoView({ block: 'center' });
    field?.focus();
  }, [problem]);
}
