// What the server found wrong when it started (a damaged journal file, a
// damaged list of devices), told to the owner on the PC above every page
// until each notice is dismissed.
import { TriangleAlert } from 'lucide';
import { useState } from 'react';
import { Icon } from '../ui/Icon';

export function ServerNotices({ notices }: { notices: string[] }) {
  const [dismissed, setDismissed] = useState<ReadonlySet<string>>(new Set());
  const shown = notices.filter((n) => !dismissed.has(n));
  if (shown.length === 0) return null;
  return (
    <div className="mb-4 flex flex-col gap-2">
      {shown.map((notice) => (
        <div
          key={notice}
          role="alert"
          className="flex items-start gap-3 rounded-md border border-warn-line bg-warn-soft p-3 text-sm text-warn-text"
        >
          <Icon icon={TriangleAlert} size={20} className="mt-0.5 shrink-0" />
          <p className="flex-1">{notice}</p>
          <button
            type="button"
            onClick={() => setDismissed((prev) => new Set(prev).add(notice))}
            className="shrink-0 rounded-md px-2 py-1 font-semibold hover:bg-warn-line"
          >
            Entendido
          </button>
        </div>
      ))}
    </div>
  );
}
