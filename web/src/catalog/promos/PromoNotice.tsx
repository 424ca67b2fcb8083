// "Norvi Bot te avisa": the units bought on a purchase promotion were all
// sold. An administrator settles it for every device (back to the regular
// price, or just "Entendido"); anyone else hides it on this device until the
// page is reloaded.
import { useMemo, useState } from 'react';
import { Bot } from 'lucide';
import { money } from '../../session/format';
import { useSession } from '../../session/SessionContext';
import { Button } from '../../session/ui/Button';
import { Icon } from '../../session/ui/Icon';
import { noticeAdvice, promoNotice } from './promoNotice';

/** Set aside on this device until the page is reloaded (the shell takes the notice away while the greeting shows). */
const setAside = new Set<string>();

export function PromoNotice() {
  const { data, isAdmin, act } = useSession();
  const [version, setVersion] = useState(0);
  const notice = useMemo(() => promoNotice(data.products, setAside), [data.products, version]);
  if (!notice) return null;
  const { product, count } = notice;
  const hide = () => {
    setAside.add(product.id);
    setVersion((v) => v + 1);
  };
  const understood = () => {
    if (isAdmin) act.ackPromo(product.id);
    hide(); // at once: the store's answer must not leave the notice up in the meantime
  };
  const restore = () => {
    act.ackPromo(product.id, { restorePrice: true });
    hide();
  };
  return (
    <div
      role="dialog"
      aria-label="Aviso de Norvi Bot"
      className="fixed inset-x-3 bottom-[calc(var(--phone-bar)+0.75rem)] z-40 flex gap-3 rounded-xl border border-border bg-surface p-4 shadow-xl lg:inset-x-auto lg:right-4 lg:bottom-4 lg:w-md"
    >
      <span className="flex size-12 shrink-0 items-center justify-center rounded-full bg-accent text-on-color" aria-hidden="true">
        <Icon icon={Bot} size={28} />
      </span>
      <div className="flex min-w-0 flex-1 flex-col gap-2">
        <h2 className="font-bold">Norvi Bot te avisa</h2>
        <p className="text-sm [overflow-wrap:anywhere]">Se agotaron las unidades en promoción de {product.name}.</p>
        <p className="text-sm text-fg-muted">{noticeAdvice(product)}</p>
        <div className="flex flex-wrap items-center justify-end gap-2">
          {count > 1 && <span className="mr-auto text-sm text-fg-muted">{count} avisos</span>}
          {isAdmin && product.regularPrice > 0 && (
            <Button variant="ghost" size="small" onClick={restore}>
              Volver a {money(product.regularPrice)}
            </Button>
          )}
          <Button size="small" onClick={understood}>
            Entendido
          </Button>
        </div>
      </div>
    </div>
  );
}
