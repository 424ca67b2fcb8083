// The page Pedidos: customers' orders (taken, delivered and charged) and the
// price list to share, in two tabs.
import { ClipboardList, Share2 } from 'lucide';
import { useState } from 'react';
import type { ScreenProps } from '../../session/shell/screens';
import { PageHeader } from '../../session/ui/PageHeader';
import { Tabs, type Tab } from '../../session/ui/Tabs';
import { OrdersTab } from './OrdersTab';
import { ShareTab } from './ShareTab';

type TabKey = 'pedidos' | 'catalogo';

const TABS: readonly Tab<TabKey>[] = [
  { key: 'pedidos', label: 'Pedidos', icon: ClipboardList },
  { key: 'catalogo', label: 'Catálogo para compartir', icon: Share2 },
];

export function OrdersScreen(_props: ScreenProps) {
  const [tab, setTab] = useState<TabKey>('pedidos');
  return (
    <section>
      <PageHeader title="Pedidos y catálogo" subtitle="Encargos y envíos a domicilio, y la lista de precios para mandar por WhatsApp" />
      <div className="mb-4">
        <Tabs tabs={TABS} value={tab} onChange={setTab} label="Pedidos y catálogo" />
      </div>
      {tab === 'pedidos' ? <OrdersTab /> : <ShareTab />}
    </section>
  );
}
