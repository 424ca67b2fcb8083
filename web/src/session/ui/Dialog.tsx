// A modal box: title, close button, scrolling body and an optional footer. A
// bottom sheet on phones, centred on larger screens. Escape and the backdrop
// close it; focus moves inside on opening and goes back on closing.
import { useEffect, useId, useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { X } from 'lucide';
import { cn } from './cn';
import { IconButton, isRepeatClick } from './Button';

interface DialogProps {
  title: ReactNode;
  onClose: () => void;
  children?: ReactNode;
  footer?: ReactNode;
  wide?: boolean;
}

const FOCUSABLE = [
  'input:not([disabled])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  'button:not([disabled])',
  '[href]',
  '[tabindex]:not([tabindex="-1"])',
].join(',');

export function Dialog({ title, onClose, children, footer, wide = false }: DialogProps) {
  const titleId = useId();
  const box = useRef<HTMLDivElement>(null);
  const close = useRef(onClose);
  close.current = onClose;

  useEffect(() => {
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const el = box.current;
    // Fields first; else the first button of the body or footer; the close button last.
    const target =
      el?.querySelector<HTMLElement>('[data-dialog-body] :is(input,select,textarea):not([disabled])') ??
      el?.querySelector<HTMLElement>(`[data-dialog-body] :is(${FOCUSABLE}), [data-dialog-footer] :is(${FOCUSABLE})`) ??
      el?.querySelector<HTMLElement>(FOCUSABLE);
    target?.focus();
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') {
        e.stopPropagation();
        close.current();
      }
    };
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('keydown', onKey);
      if (before?.isConnected) before.focus();
    };
  }, []);

  return createPortal(
    <div className="fixed inset-0 z-50 flex items-end justify-center sm:items-center sm:p-4">
      {/* The second click of the double click that opened the box lands here: it stays open. */}
      <div className="absolute inset-0 bg-black/50" aria-hidden="true" onClick={(e) => isRepeatClick(e) || close.current()} />
      <div
        ref={box}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className={cn(
          'relative flex max-h-[90dvh] w-full flex-col rounded-t-xl bg-surface text-fg shadow-xl sm:rounded-xl',
          'animate-[sheet-up_var(--dur-slow)_var(--ease)] sm:animate-none',
          wide ? 'sm:max-w-3xl' : 'sm:max-w-md',
        )}
      >
        <div className="flex items-center gap-3 border-b border-border px-4 py-2">
          <h2 id={titleId} className="min-w-0 flex-1 text-lg font-bold">
            {title}
          </h2>
          <IconButton icon={X} label="Cerrar" onClick={() => close.current()} className="border-transparent" />
        </div>
        <div data-dialog-body className="min-h-0 flex-1 overflow-y-auto p-4">
          {children}
        </div>
        {footer && (
          <div data-dialog-footer className="flex flex-wrap justify-end gap-2 border-t border-border px-4 py-3">
            {footer}
          </div>
        )}
      </div>
    </div>,
    document.body,
  );
}
