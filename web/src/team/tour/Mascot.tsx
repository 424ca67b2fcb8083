// Norvi Bot, the assistant mascot: a small round robot with an antenna. Its
// mouth opens and closes while it talks; it can wave.
import { cn } from '../../session/ui/cn';

interface MascotProps {
  size: number;
  talking?: boolean;
  waving?: boolean;
  className?: string;
}

export function Mascot({ size, talking = false, waving = false, className }: MascotProps) {
  return (
    <svg
      viewBox="0 0 64 64"
      width={size}
      height={size}
      aria-hidden="true"
      focusable="false"
      className={cn('shrink-0', className)}
      data-talking={talking || undefined}
    >
      <line x1="32" y1="6" x2="32" y2="14" stroke="#6366f1" strokeWidth="3" strokeLinecap="round" />
      <circle cx="32" cy="5" r="3.5" fill="#f59e0b" />
      <rect x="12" y="14" width="40" height="32" rx="12" fill="#6366f1" />
      <rect x="17" y="20" width="30" height="18" rx="8" fill="#eef2ff" />
      <circle cx="26" cy="28" r="3" fill="#1e1b4b" />
      <circle cx="38" cy="28" r="3" fill="#1e1b4b" />
      <rect x="27" y="33" width="10" height="3" rx="1.5" fill="#1e1b4b" className={talking ? 'mascot-mouth' : undefined} />
      <rect x="20" y="46" width="24" height="12" rx="5" fill="#4f46e5" />
      <rect x="8" y="44" width="8" height="4" rx="2" fill="#6366f1" transform="rotate(-20 12 46)" />
      <g className={waving ? 'mascot-wave' : undefined} style={{ transformOrigin: '52px 46px' }}>
        <rect x="50" y="36" width="4" height="12" rx="2" fill="#6366f1" />
        <circle cx="52" cy="35" r="3.5" fill="#f59e0b" />
      </g>
    </svg>
  );
}
