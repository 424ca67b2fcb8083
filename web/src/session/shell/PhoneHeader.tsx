// The header of narrow screens: the shop, then the save dot, the person, the
// theme switch, help and "Cerrar turno". Like the side bar, it takes what it
// shows of the session from the shell and is drawn only when that changes.
import { memo, type ReactNode } from 'react';
import { CircleHelp, Power } from 'lucide';
import type { Settings } from '../records/types';
import type { Me } from '../state/person';
import type { PendingView } from '../state/pendingList';
import type { SyncStatus } from '../state/writeQueue';
import { IconButton } from '../ui/Button';
import { ShopLogo } from '../ui/ShopLogo';
import { APP_NAME } from './appText';
import { SaveDot, SyncNotice } from './SaveStatus';
import { ThemeToggle } from './ThemeToggle';

interface PhoneHeaderProps {
  openTour: () => void;
  endShift: () => void;
  notice?: ReactNode;
  me: Me | null;
  sync: SyncStatus;
  pending: PendingView;
  onPc: boolean;
  openPending: () => void;
  dismissError: () => void;
  settings: Settings;
}

export const PhoneHeader = memo(function PhoneHeader(props: PhoneHeaderProps) {
  const { openTour, endShift, notice, me, sync, pending, onPc, openPending, dismissError, settings } = props;
  const shopName = settings.shopName.trim();
  return (
    <header className="sticky top-0 z-30 border-b border-border bg-surface lg:hidden">
      <div className="flex items-center gap-2 px-3 py-1">
      <ShopLogo name={shopName} logo={settings.logo} size={26} />
      <p className="min-w-0 flex-1 truncate font-bold">{shopName || APP_NAME}</p>
      {notice}
      <SaveDot sync={sync} pending={pending} />
      <span className="max-w-[7rem] truncate text-sm text-fg-muted">{me?.name}</span>
      <ThemeToggle className="border-transparent" />
      <IconButton icon={CircleHelp} label="Ver tutorial de ayuda" onClick={openTour} className="border-transparent" />
      <IconButton icon={Power} label="Cerrar turno" onClick={endShift} className="border-transparent" />
      </div>
      <div className="px-3 pb-2 empty:hidden">
        <SyncNotice sync={sync} pending={pending} onPc={onPc} dismissError={dismissError} openPending={openPending} />
      </div>
    </header>
  );
});
