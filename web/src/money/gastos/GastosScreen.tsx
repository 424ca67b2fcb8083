// The page Gastos: expenses, purchases of goods, and own use and withdrawals,
// each tab with its own month.
import { useState } from 'react';
import { currentMonth } from '../../reports/dateLabels';
import type { ScreenProps } from '../../session/shell/screens';
import { useLocalDay } from '../../session/useLocalDay';
import { PageHeader } from '../../session/ui/PageHeader';
import { Tabs } from '../../session/ui/Tabs';
import { ExpensesTab } from './ExpensesTab';
import { PurchasesTab } from './PurchasesTab';
import { WithdrawalsTab } from './WithdrawalsTab';

type TabKey = 'gastos' | 'compras' | 'retiros';
const TABS = [
  { key: 'gastos' as const, label: 'Gastos operativos' },
  { key: 'compras' as const, label: 'Compras de mercadería' },
  { key: 'retiros' as const, label: 'Consumo propio y retiros' },
];

export function GastosScreen(_props: ScreenProps) {
  const today = useLocalDay();
  const current = currentMonth();
  const [tab, setTab] = useState<TabKey>('gastos');
  const [months, setMonths] = useState<Record<TabKey, string>>({ gastos: current, compras: current, retiros: current });
  const props = { today, current, month: months[tab], onMonth: (m: string) => setMonths({ ...months, [tab]: m }) };
  return (
    <section>
      <PageHeader title="Gastos, compras y retiros" subtitle="Todo lo que sale de la caja: gastos, mercadería que comprás, consumo propio y retiros" />
      <div className="mb-4 overflow-x-auto">
        <Tabs tabs={TABS} value={tab} onChange={setTab} label="Secciones de gastos" />
      </div>
      {tab === 'gastos' && <ExpensesTab {...props} />}
      {tab === 'compras' && <PurchasesTab {...props} />}
      {tab === 'retiros' && <WithdrawalsTab {...props} />}
    </section>
  );
}
