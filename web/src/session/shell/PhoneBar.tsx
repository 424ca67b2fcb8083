// The bottom bar of narrow screens: up to four pages and "Más", which opens a
// sheet with the rest. Drawn again only when the pages or the current one change.
import { memo, useEffect, useId, useRef, useState } from 'react';
import { Ellipsis } from 'lucide';
import { cn } from '../ui/cn';
import { Icon } from '../ui/Icon';
import { PAGE_ICONS } from './icons';
import { pageLabel, phoneBar, type PageId } from './pages';

interface PhoneBarProps {
  pages: readonly PageId[];
  current: PageId;
  go: (page: PageId) => void;
}

const barButton = 'flex min-h-14 flex-1 flex-col items-center justify-center gap-0.5 text-[0.7rem] font-semibold';

export const PhoneBar = memo(function PhoneBar({ pages, current, go }: PhoneBarProps) {
  const [open, setOpen] = useState(false);
  const { bar, more, moreActive } = phoneBar(pages, current);
  return (
    <>
      <nav
        aria-label="Secciones"
        className="fixed inset-x-0 bottom-0 z-30 flex border-t border-border bg-surface pb-[env(safe-area-inset-bottom)] lg:hidden"
      >
        {bar.map((id) => (
          <button
            key={id}
            type="button"
            aria-current={id === current ? 'page' : undefined}
            onClick={() => go(id)}
            className={cn(barButton, id === current ? 'text-accent-text' : 'text-fg-muted')}
          >
            <Icon icon={PAGE_ICONS[id]} size={22} />
            {pageLabel(id)}
          </button>
        ))}
        {more.length > 0 && (
          <button
            type="button"
            aria-haspopup="dialog"
            aria-expanded={open}
            onClick={() => setOpen(true)}
            className={cn(barButton, moreActive ? 'text-accent-text' : 'text-fg-muted')}
          >
            <Icon icon={Ellipsis} size={22} />
            Más
          </button>
        )}
      </nav>
      {open && (
        <MoreSheet
          pages={more}
          current={current}
          onChoose={(id) => {
            setOpen(false);
            go(id);
          }}
          onClose={() => setOpen(false)}
        />
      )}
    </>
  );
});

interface MoreSheetProps {
  pages: readonly PageId[];
  current: PageId;
  onChoose: (page: PageId) => void;
  onClose: () => void;
}

function MoreSheet({ pages, current, onChoose, onClose }: MoreSheetProps) {
  const titleId = useId();
  // The parent makes a new onClose on each render; the listener stays put.
  const close = useRef(onClose);
  close.current = onClose;
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => e.key === 'Escape' && close.current();
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, []);
  return (
    <div className="fixed inset-0 z-40 lg:hidden">
      <div className="absolute inset-0 bg-black/60" aria-hidden="true" onClick={onClose} />
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className="absolute inset-x-0 bottom-0 rounded-t-xl bg-surface p-4 pb-[calc(1rem+env(safe-area-inset-bottom))] animate-[sheet-up_var(--dur-slow)_var(--ease)]"
      >
        <h2 id={titleId} className="mb-3 text-sm font-bold text-fg-muted">
          Más secciones
        </h2>
        <div className="grid grid-cols-3 gap-2">
          {pages.map((id) => (
            <button
              key={id}
              type="button"
              aria-current={id === current ? 'page' : undefined}
              onClick={() => onChoose(id)}
              // Focus lands in the sheet as it opens.
              autoFocus={id === pages[0]}
              className="flex min-h-20 flex-col items-center justify-center gap-1 rounded-lg border border-border bg-surface-2 text-sm font-semibold"
            >
              <Icon icon={PAGE_ICONS[id]} size={24} />
              {pageLabel(id)}
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}
