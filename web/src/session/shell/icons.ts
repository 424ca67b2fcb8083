// The icons of the menu, one per page.
import { BookUser, ChartColumn, ClipboardList, Gift, House, LayoutGrid, Package, ScanBarcode, Users, Wallet } from 'lucide';
import type { IconNode } from '../ui/Icon';
import type { PageId } from './pages';

export const PAGE_ICONS: Record<PageId, IconNode> = {
  inicio: House,
  caja: ScanBarcode,
  vender: LayoutGrid,
  inventario: Package,
  gastos: Wallet,
  fiado: BookUser,
  pedidos: ClipboardList,
  promos: Gift,
  informes: ChartColumn,
  equipo: Users,
};
