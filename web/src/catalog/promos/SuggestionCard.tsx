// One suggested combo: an expiring product with its partner, the price at the
// card's own discount (held above the minimum margin), and "Crear combo".
import { Gift } from 'lucide';
import { ExpiryChip } from '../ExpiryChip';
import { money } from '../../session/format';
import type { Product, WithId } from '../../session/records/types';
import { Button } from '../../session/ui/Button';
import { cardFigures } from './comboPrice';
import type { ComboPair } from './comboPairs';
import { riskText } from './promoTexts';

interface SuggestionCardProps {
  pair: ComboPair<WithId<Product>>;
  discount: number;
  minMargin: number;
  /** An active combo already clears this expiring product. */
  taken: boolean;
  now: Date;
  tourMark?: string;
  onDiscount: (discount: number) => void;
  onCreate: (combo: NewCombo) => void;
}

/** What `savePromo` receives. */
export interface NewCombo {
  name: string;
  list: number;
  price: number;
  cost: number;
  validUntil: string;
  components: { productId: string; qty: number }[];
}

function Figure({ label, value, strong = false }: { label: string; value: string; strong?: boolean }) {
  return (
    <div>
      <dt className="text-xs text-fg-muted">{label}</dt>
      <dd className={strong ? 'text-xl font-extrabold' : 'font-bold'}>{value}</dd>
    </div>
  );
}

export function SuggestionCard({ pair, discount, minMargin, taken, now, tourMark, onDiscount, onCreate }: SuggestionCardProps) {
  const { expiring: e, partner: p, days } = pair;
  const f = cardFigures([p, e], discount, minMargin);
  const name = `${p.name} + ${e.name}`;
  const create = () =>
    onCreate({
      name,
      list: f.list,
      price: f.price,
      cost: f.cost,
      validUntil: e.expiry,
      components: [
        { productId: p.id, qty: 1 },
        { productId: e.id, qty: 1 },
      ],
    });
  return (
    <article aria-label={name} data-tour={tourMark} className="flex flex-col gap-3 rounded-xl border border-border bg-surface p-4">
      <header className="flex flex-wrap items-start justify-between gap-2">
        <h3 className="min-w-0 flex-1 font-bold [overflow-wrap:anywhere]">{name}</h3>
        <ExpiryChip product={e} today={now} />
      </header>
      <p className="text-sm text-fg-muted [overflow-wrap:anywhere]">{riskText(e, days)}</p>
      <dl className="grid grid-cols-2 gap-2">
        <Figure label="Precio por separado" value={money(f.list)} />
        <Figure label="Precio del combo" value={money(f.price)} strong />
      </dl>
      {f.maxDiscount > 0 ? (
        <div className="flex flex-col gap-1">
          <div className="flex flex-wrap justify-between gap-2 text-sm">
            <span className="font-semibold">Descuento: {f.realDiscount}%</span>
            <span className="text-fg-muted">Máx. sin bajar del margen mínimo: {f.maxDiscount}%</span>
          </div>
          <input
            type="range"
            aria-label="Descuento"
            min={0}
            max={f.maxDiscount}
            step={1}
            value={f.discount}
            onChange={(ev) => onDiscount(Number(ev.target.value))}
            className="min-h-(--touch) w-full accent-(--accent)"
          />
        </div>
      ) : (
        <p className="text-sm font-semibold text-warn-text">
          Con el margen mínimo de {minMargin}% no hay lugar para descuento en este par.
        </p>
      )}
      <dl className="grid grid-cols-3 gap-2">
        <Figure label="Costo total" value={money(f.cost)} />
        <Figure label="Ganancia" value={money(f.profit)} />
        <Figure label="Margen" value={`${f.margin}%`} />
      </dl>
      <p className="text-sm text-fg-muted [overflow-wrap:anywhere]">Cada combo vendido recupera el costo de {e.name} en lugar de descartarlo.</p>
      <Button icon={Gift} disabled={taken} once onClick={create}>
        {taken ? 'Ya hay un combo activo con este producto' : 'Crear combo y mostrarlo en caja'}
      </Button>
    </article>
  );
}
