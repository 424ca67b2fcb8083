// The page "Informes", for administrators: the day's cash closing and report,
// the month's report and closing, and the day's sales with voiding. Each tab
// starts from its defaults whenever it is opened.
import { useState } from 'react';
import type { ScreenProps } from '../../session/shell/screens';
import { PageHeader } from '../../session/ui/PageHeader';
import { Tabs } from '../../session/ui/Tabs';
import { DayTab } from './DayTab';
import { MonthTab } from './MonthTab';
import { SalesTab } from './SalesTab';

type TabKey = 'dia' | 'mes' | 'ventas';
const TABS = [
  { key: 'dia' as const, label: 'Cierre de caja' },
  { key: 'mes' as const, label: 'Reporte mensual' },
  { key: 'ventas' as const, label: 'Ventas (anular)' },
];

export function ReportsPage(_props: ScreenProps) {
  const [tab, setTab] = useState<TabKey>('dia');
  return (
    <section>
      <PageHeader title="Informes" subtitle="Cierre de caja diario, reporte mensual y ventas" />
      <div className="mb-4 overflow-x-auto">
        <Tabs tabs={TABS} value={tab} onChange={setTab} label="Informes" />
      </div>
      {tab === 'dia' && <DayTab />}
      {tab === 'mes' && <MonthTab />}
      {tab === 'ventas' && <SalesTab />}
    </section>
  );
}
