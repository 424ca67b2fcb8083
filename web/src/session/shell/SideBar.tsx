// The dark side bar of wide screens: brand, the pages, and the person's corner.
// It takes what it shows of the session from the shell, so a new sale or any
// other change of the records does not draw it again.
import { memo, type ReactNode } from 'react';
import { CircleHelp, LogOut } from 'lucide';
import { shortRoleLabel } from '../records/lists';
import type { Settings } from '../records/types';
import type { Me } from '../state/person';
import type { PendingView } from '../state/pendingList';
import type { SyncStatus } from '../state/writeQueue';
import { BrandBlock } from '../ui/BrandBlock';
import { cn } from '../ui/cn';
import { Icon } from '../ui/Icon';
import { APP_NAME, NOTICE, TAGLINE } from './appText';
import { PAGE_ICONS } from './icons';
import { pageLabel, type PageId } from './pages';
import { SaveLine, SyncNotice } from './SaveStatus';
import { ThemeToggle } from './ThemeToggle';

interface SideBarProps {
  pages: readonly PageId[];
  current: PageId;
  shiftStart: string;
  go: (page: PageId) => void;
  openTour: () => void;
  /** Asks before the shift ends. */
  endShift: () => void;
  /** Shown above the pages: requests the owner should answer. */
  notice?: ReactNode;
  me: Me | null;
  isAdmin: boolean;
  sync: SyncStatus;
  pending: PendingView;
  /** This browser runs on the shop's PC. */
  onPc: boolean;
  openPending: () => void;
  settings: Settings;
  dismissError: () => void;
}

const railButton =
  'flex w-full items-center gap-3 rounded-md px-3 text-left text-sm font-semibold transition-colors duration-(--dur-fast)';

export const SideBar = memo(function SideBar(props: SideBarProps) {
  const { pages, current, shiftStart, go, openTour, endShift, notice, me, isAdmin, sync, pending, onPc, openPending, settings, dismissError } = props;
  return (
    // Only the pages scroll: the person's corner, with "Cerrar turno" and the
    // save status, stays in sight on a 1366×768 screen.
    <aside className="hidden w-64 shrink-0 flex-col bg-rail text-rail-fg lg:flex">
      <BrandBlock name={settings.shopName} logo={settings.logo} subtitle={APP_NAME} className="border-b border-rail-border p-4" />
      {/* At the top, so a short screen never hides it below the fold. */}
      <div className="flex flex-col gap-2 border-b border-rail-border p-3">
        <SaveLine sync={sync} pending={pending} />
        <SyncNotice sync={sync} pending={pending} onPc={onPc} dismissError={dismissError} openPending={openPending} rail />
      </div>
      {notice}
      <nav aria-label="Secciones" className="flex min-h-0 flex-1 flex-col gap-1 overflow-y-auto p-3">
        {pages.map((id) => (
          <button
            key={id}
            type="button"
            aria-current={id === current ? 'page' : undefined}
            onClick={() => go(id)}
            className={cn(railButton, id === current ? 'bg-accent text-on-color' : 'text-rail-muted hover:bg-white/10 hover:text-rail-fg')}
          >
            <Icon icon={PAGE_ICONS[id]} size={20} />
            {pageLabel(id)}
          </button>
        ))}
      </nav>
      <div className="flex shrink-0 flex-col gap-2 border-t border-rail-border p-3">
        <div>
          <p className="truncate font-bold">{me?.name}</p>
          <p className="text-sm text-rail-muted">{shortRoleLabel(isAdmin)}</p>
          <p className="text-xs text-rail-muted">Turno desde {shiftStart}</p>
        </div>
        <button type="button" onClick={openTour} className={cn(railButton, 'text-rail-muted hover:bg-white/10 hover:text-rail-fg')}>
          <Icon icon={CircleHelp} size={18} />
          Ver tutorial de ayuda
        </button>
        <button
          type="button"
          onClick={endShift}
          className={cn(railButton, 'border border-rail-border text-rail-fg hover:bg-white/10')}
        >
          <Icon icon={LogOut} size={18} />
          Cerrar turno
        </button>
        <div className="flex items-center gap-3">
          <ThemeToggle className="border-rail-border bg-transparent text-rail-fg hover:bg-white/10" />
          <span className="text-sm text-rail-muted">Claro / oscuro</span>
        </div>
        <p className="text-xs font-semibold text-rail-muted">{TAGLINE}</p>
        <p className="text-[0.7rem] text-rail-muted">{NOTICE}</p>
      </div>
    </aside>
  );
});
