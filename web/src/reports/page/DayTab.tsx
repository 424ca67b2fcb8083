// The tab "Cierre de caja": the day's cash closing card, its sales by hour,
// and the day's report for the WhatsApp group, with its picture beside.
import { useMemo, useState } from 'react';
import { CashClosingCard } from '../../money/closing/CashClosingCard';
import { stockAlerts } from '../../catalog/expiry';
import { useSession } from '../../session/SessionContext';
import { useLocalDay } from '../../session/useLocalDay';
import { HourlyCard } from '../charts/HourlyCard';
import { usePeriodFigures } from '../figures';
import { PicturePreview } from '../pictures/PicturePreview';
import { pictureWithPreview } from '../pictures/pictureBlob';
import { usePicture } from '../pictures/usePicture';
import { ShareBlock } from '../share/ShareBlock';
import { dayTextSummary } from '../summaries';
import { Card, NarrowOnly, TwoColumns } from './Card';

export function DayTab() {
  const { data, me } = useSession();
  const today = useLocalDay();
  const [day, setDay] = useState(today);
  const [showProfit, setShowProfit] = useState(true);
  // While a blind count is under way nothing beside the card tells the day's cash.
  const [revealed, setRevealed] = useState(false);
  const { figures } = usePeriodFigures(day);
  const alerts = useMemo(() => stockAlerts(data.products), [data.products]);
  const shop = data.settings.shopName;
  const person = me?.name ?? '';
  const picture = usePicture(
    `${day}|${showProfit ? 'ganancia' : 'ventas'}`,
    `informe-${day}.jpg`,
    [figures, alerts, shop, person],
    figures
      ? () => pictureWithPreview({ kind: 'day', input: { figures, day, shop, person, showProfit, alerts, now: new Date() } })
      : null,
  );
  const text = figures ? dayTextSummary(figures, day, shop, showProfit) : '';
  const preview = revealed ? <PicturePreview source={picture} alt="Informe del día" /> : null;

  return (
    <TwoColumns
      main={
        <>
          <CashClosingCard day={day} onDay={setDay} onRevealed={setRevealed} />
          {revealed && figures && figures.count > 0 && (
            <Card title="Ventas por hora">
              <HourlyCard byHour={figures.byHour} bestHour={figures.bestHour} />
            </Card>
          )}
          <Card title="Subir al grupo de WhatsApp">
            <label className="flex items-start gap-2">
              <input type="checkbox" className="mt-0.5 size-5 shrink-0" checked={showProfit} onChange={(e) => setShowProfit(e.target.checked)} />
              <span>
                <span className="font-semibold">Mostrar ganancia, gastos y resultado</span>
                <span className="block text-sm text-fg-muted">Desmarcalo si el grupo no debe ver los números del negocio.</span>
              </span>
            </label>
            {revealed ? (
              <>
                <NarrowOnly>{preview}</NarrowOnly>
                <ShareBlock source={picture} text={text} />
              </>
            ) : (
              <p className="text-sm text-fg-muted">El informe del día aparece cuando confirmes lo que contaste.</p>
            )}
            <p className="text-sm text-fg-muted">
              En el celular se abre el menú de compartir y elegís el grupo. En la PC se descarga la imagen y la adjuntás en WhatsApp. WhatsApp no permite
              que un programa publique solo en un grupo: el último toque lo das vos.
            </p>
          </Card>
        </>
      }
      side={preview}
    />
  );
}
