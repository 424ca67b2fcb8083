// A card of the reports page: a titled region.
import type { ReactNode } from 'react';
import { cn } from '../../session/ui/cn';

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
  return (
    <div className="grid items-start gap-4 lg:grid-cols-[minmax(0,1fr)_minmax(0,420px)]">
      <div className="flex min-w-0 flex-col gap-4">{main}</div>
      <aside className="sticky top-4 hidden lg:block" aria-label="Vista previa">
        {side}
      </aside>
    </div>
  );
}

/** Shown inside a card on narrow screens, where the side column does not exist. */
export function NarrowOnly({ children }: { children: ReactNode }) {
  return <div className="lg:hidden">{children}</div>;
}
