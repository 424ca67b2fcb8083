// "Promos creadas": every combo in stored order, paused ones struck through,
// with pause or resume and delete (at once: a combo is made again in a tap).
import { Pause, Play, Trash2 } from 'lucide';
import { IconButton } from '../../session/ui/Button';
import { cn } from '../../session/ui/cn';
import type { Combo, ComboHold } from './combo';
import { comboRowText, holdText } from './promoTexts';

interface CreatedCombosProps {
  combos: readonly { combo: Combo; hold: ComboHold | null }[];
  onToggle: (id: string) => void;
  onDelete: (id: string) => void;
}

export function CreatedCombos({ combos, onToggle, onDelete }: CreatedCombosProps) {
  if (combos.length === 0) {
    return <p className="py-4 text-fg-muted">Todavía no creaste combos. Aparecerán en la pantalla de venta.</p>;
  }
  return (
    <ul className="divide-y divide-border rounded-xl border border-border bg-surface">
      {combos.map(({ combo, hold }) => {
        const note = holdText(hold, combo.validUntil);
        return (
          <li key={combo.id} aria-label={combo.name} className="flex items-center gap-2 px-4 py-2">
            <div className="min-w-0 flex-1">
              <p className={cn('font-semibold [overflow-wrap:anywhere]', !combo.active && 'text-fg-muted line-through')}>{combo.name}</p>
              <p className="text-sm text-fg-muted">{comboRowText(combo)}</p>
              {note && <p className="text-sm text-warn-text">{note}</p>}
            </div>
            <IconButton icon={combo.active ? Pause : Play} label={combo.active ? 'Pausar' : 'Activar'} onClick={() => onToggle(combo.id)} />
            <IconButton icon={Trash2} label="Eliminar" className="text-danger-text" onClick={() => onDelete(combo.id)} />
          </li>
        );
      })}
    </ul>
  );
}
