// Step "item": a product the code found; how many arrived, the pack and the
// purchase promotion, the lot's expiry and a new cost, then stockIn.
import { useState } from 'react';
import { ArrowRight } from 'lucide';
import { dayText, money, qtyText } from '../../session/format';
import { localDay } from '../../session/records/clock';
import type { Product, WithId } from '../../session/records/types';
import { useSession } from '../../session/SessionContext';
import { amountProblem } from '../../session/records/amount';
import { AmountInput } from '../../session/ui/AmountInput';
import { Field, inputClass } from '../../session/ui/Field';
import { Icon } from '../../session/ui/Icon';
import { cn } from '../../session/ui/cn';
import { expiryInfo } from '../expiry';
import { PackPanel } from '../PackPanel';
import { computePack, initialPackPromo, lenient, type PackPromoState } from '../pricing';
import { PromoPanel } from '../PromoPanel';
import { purchaseAmount } from '../stockForm';
import { foundProblem, unitsTyped } from './intakeFlow';
import { QtyStepper } from './QtyStepper';
import { StepFooter } from './StepFooter';

interface FoundStepProps {
  product: WithId<Product>;
  code: string;
  supplier: string;
  method: string;
  onDone: (qty: number) => void;
  onCancel: () => void;
}

export function FoundStep({ product, code, supplier, method, onDone, onCancel }: FoundStepProps) {
  const { isAdmin, act } = useSession();
  const [qty, setQty] = useState('');
  const [expiry, setExpiry] = useState('');
  const [cost, setCost] = useState('');
  const [pack, setPack] = useState<PackPromoState>(initialPackPromo);
  const [error, setError] = useState('');
  const today = localDay(new Date());
  const result = computePack(pack, unitsTyped(qty), cost, 0);
  const label = result.qty > 0 ? `Sumar ${qtyText(result.qty)} al stock` : 'Sumar al stock';

  const confirm = () => {
    const problem =
      (pack.packOn ? '' : amountProblem(qty, { what: 'una cantidad' }) || amountProblem(cost)) ||
      foundProblem({ qty: result.qty, packOn: pack.packOn, cost: lenient(cost), expiry, today });
    if (problem) {
      setError(problem);
      return;
    }
    const amount = purchaseAmount({ kind: 'entrada', product, qty: String(result.qty), cost, pack });
    act.stockIn({
      productId: product.id,
      qty: result.qty,
      cost: pack.packOn ? result.cost : lenient(cost),
      supplier,
      expiry,
      promo: result.promo,
      pack: result.pack,
      price: pack.packOn ? result.newPrice : 0,
      payment: { method, amount },
    });
    onDone(result.qty);
  };

  const input = cn(inputClass, 'min-h-(--touch)');
  return (
    <div className="flex flex-col gap-4">
      <div className="rounded-lg border border-ok bg-surface-2 p-3">
        <p className="text-sm font-semibold text-ok-text">Producto encontrado</p>
        <p className="text-lg font-bold">{product.name}</p>
        <p className="text-sm text-fg-muted">{code}</p>
        <p className="mt-2 flex items-center gap-2" data-testid="stock-change">
          Stock actual <strong>{qtyText(product.stock)}</strong>
          <Icon icon={ArrowRight} size={16} />
          <strong>{qtyText(product.stock + result.qty)}</strong>
        </p>
        {product.expiry && (
          <p className="text-sm">
            Vencimiento actual: {dayText(product.expiry, true)} ({expiryInfo(product).label})
          </p>
        )}
      </div>
      {isAdmin && <PackPanel state={pack} onChange={setPack} currentPrice={product.price} />}
      {!pack.packOn && <QtyStepper label="¿Cuántas unidades llegaron?" value={qty} onChange={setQty} />}
      <PromoPanel state={pack} onChange={setPack} isAdmin={isAdmin} qty={result.qty} />
      <Field label="Vencimiento del lote (opcional)">
        {(c) => <input {...c} type="date" min={today} className={input} value={expiry} onChange={(e) => setExpiry(e.target.value)} />}
      </Field>
      {isAdmin && !pack.packOn && (
        <Field label={`Nuevo costo unitario (opcional) · actual ${money(product.cost)}`}>
          {(c) => <AmountInput {...c} className={input} value={cost} onChange={(e) => setCost(e.target.value)} />}
        </Field>
      )}
      <StepFooter error={error} confirmLabel={label} onConfirm={confirm} onCancel={onCancel} />
    </div>
  );
}
