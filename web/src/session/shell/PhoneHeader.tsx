// The header of narrow screens: the shop, then the save dot, the person, the
// theme switch, help and "Cerrar turno".
import type { ReactNode } from 'react';
import { CircleHelp, Power } from 'lucide';
import { useSession } from '../SessionContext';
import { IconButton } from '../ui/Button';
import { ShopLogo } from '../ui/ShopLogo';
import { APP_NAME } from './appText';
import { SaveDot } from './SaveStatus';
import { ThemeToggle } from './ThemeToggle';

export function PhoneHeader({ openTour, endShift, notice }: { openTour: () => void; endShift: () => void; notice?: ReactNode }) {
  const { me, sync, data } = useSession();
  const shopName = data.settings.shopName.trim();
  return (
    <header className="sticky top-0 z-30 flex items-center gap-2 border-b border-border bg-surface px-3 py-1 lg:hidden">
      <ShopLogo name={shopName} logo={data.settings.logo} size={26} />
      <p className="min-w-0 flex-1 truncate font-bold">{shopName || APP_NAME}</p>
      {notice}
      <SaveDot sync={sync} />
      <span className="max-w-[7rem] truncate text-sm text-fg-muted">{me?.name}</span>
      <ThemeToggle className="border-transparent" />
      <IconButton icon={CircleHelp} label="Ver tutorial de ayuda" onClick={openTour} className="border-transparent" />
      <IconButton icon={Power} label="Cerrar turno" onClick={endShift} className="border-transparent" />
    </header>
  );
}
