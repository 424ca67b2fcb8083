// A card of the reports page: a titled region.
import type { ReactNode } from 'react';
import { cn } from '../../session/ui/cn';
import { useMediaQuery } from '../../session/useMediaQuery';

// Tailwind's lg, where the side column appears. The picture's preview is
// drawn in one of its two places only: a hidden one would still take its copy.
const SIDE_COLUMN = '(min-width: 64rem)';

export function Card({ title, children, className }: { title: string; children: ReactNode; className?: string }) {
  return (
    <section aria-label={title} className={cn('flex min-w-0 flex-col gap-3 rounded-lg border border-border bg-surface p-4', className)}>
      <h2 className="font-bold">{title}</h2>
      {children}
    </section>
  );
}

/** The two columns of a tab on wide screens: the main column and the picture's, at most 420 px. */
export function TwoColumns({ main, side }: { main: ReactNode; side: ReactNode }) {
  const wide = useMediaQuery(SIDE_COLUMN);
  return (
    <div className="grid items-start gap-4 lg:grid-cols-[minmax(0,1fr)_minmax(0,420px)]">
      <div className="flex min-w-0 flex-col gap-4">{main}</div>
      <aside className="sticky top-4 hidden lg:block" aria-label="Vista previa">
        {wide && side}
      </aside>
    </div>
  );
}

/** Shown inside a card on narrow screens, where the side column does not exist. */
export function NarrowOnly({ children }: { children: ReactNode }) {
  const wide = useMediaQuery(SIDE_COLUMN);
  return <div className="lg:hidden">{!wide && children}</div>;
}
