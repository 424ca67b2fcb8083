// The top of a page: title, optional subtitle, and buttons at the right.
import type { ReactNode } from 'react';

interface PageHeaderProps {
  title: string;
  subtitle?: ReactNode;
  actions?: ReactNode;
  /** Marker the guided tour points at. */
  tourMark?: string;
}

export function PageHeader({ title, subtitle, actions, tourMark }: PageHeaderProps) {
  return (
    <header className="mb-4 flex flex-wrap items-end justify-between gap-3">
      <div className="min-w-0">
        <h1 className="text-2xl font-bold tracking-tight">{title}</h1>
        {subtitle && <p className="text-fg-muted">{subtitle}</p>}
      </div>
      {actions && (
        <div className="flex flex-wrap gap-2" data-tour={tourMark}>
          {actions}
        </div>
      )}
    </header>
  );
}
