// Nothing to list yet: a large icon and a short text, centred.
import type { ReactNode } from 'react';
import { Icon, type IconNode } from './Icon';

export function EmptyState({ icon, children }: { icon: IconNode; children: ReactNode }) {
  return (
    <div className="flex flex-col items-center justify-center gap-3 px-4 py-10 text-center text-fg-muted">
      <Icon icon={icon} size={44} strokeWidth={1.5} />
      <p className="max-w-sm">{children}</p>
    </div>
  );
}
