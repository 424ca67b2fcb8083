// The owner's notice of devices waiting for approval, in the side bar (and,
// on a narrow window, the header): pressing it opens the page Equipo.
import { BellRing } from 'lucide';
import { useSession } from '../../session/SessionContext';
import { Icon } from '../../session/ui/Icon';
import { useDeviceLists } from './deviceWatch';

export interface DeviceNoticeProps {
  open: () => void;
  /** The header's small form: an icon with the count. */
  compact?: boolean;
}

function waitingText(n: number): string {
  return n === 1 ? '1 dispositivo pide acceso' : `${n} dispositivos piden acceso`;
}

export function DeviceNotice(props: DeviceNoticeProps) {
  const { isOwner } = useSession();
  // Only the PC's own browser answers requests; nobody else asks for the list.
  return isOwner ? <OwnerNotice {...props} /> : null;
}

function OwnerNotice({ open, compact = false }: DeviceNoticeProps) {
  const waiting = useDeviceLists()?.pending.length ?? 0;
  return (
    <div role="status" className={compact ? 'contents' : 'px-3 pt-3 empty:p-0'}>
      {waiting > 0 &&
        (compact ? (
          <button
            type="button"
            onClick={open}
            aria-label={waitingText(waiting)}
            title={waitingText(waiting)}
            className="relative inline-flex size-(--touch) items-center justify-center rounded-md text-warn"
          >
            <Icon icon={BellRing} size={20} />
            <span className="absolute top-1 right-1 rounded-full bg-warn px-1 text-[0.65rem] font-bold text-on-color">
              {waiting}
            </span>
          </button>
        ) : (
          <button
            type="button"
            onClick={open}
            className="flex w-full items-center gap-3 rounded-md bg-warn px-3 py-2 text-left text-sm font-semibold text-on-color hover:bg-warn-hover"
          >
            <Icon icon={BellRing} size={20} />
            <span>
              {waitingText(waiting)}
              <span className="block text-xs font-normal">Tocá para aprobar o rechazar</span>
            </span>
          </button>
        ))}
    </div>
  );
}
