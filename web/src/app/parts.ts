// Composes the application: which screen each page shows and which overlays
// sit above them. Screens of later parts replace the placeholders here.
import { CounterScreen } from '../counter/screen/CounterScreen';
import { CatalogCounter } from '../counter/vender/CatalogCounter';
import { PAGES, type PageId } from '../session/shell/pages';
import { GreetingPlaceholder, placeholderScreen, TourPlaceholder } from '../session/shell/placeholders';
import type { ScreenProps, ShellParts } from '../session/shell/screens';
import { InventoryScreen } from '../catalog/InventoryScreen';
import { FiadoScreen } from '../money/fiado/FiadoScreen';
import { OrdersScreen } from '../money/orders/OrdersScreen';
import { PublicCatalog } from '../money/publicCatalog/PublicCatalog';
import { GastosScreen } from '../money/gastos/GastosScreen';
import { ReportsPage } from '../reports/page/ReportsPage';
import { DeviceNotice } from '../team/devices/DeviceNotice';
import { TeamScreen } from '../team/TeamScreen';
import { PromoNotice } from '../catalog/promos/PromoNotice';
import { PromosScreen } from '../catalog/promos/PromosScreen';
import type { ComponentType } from 'react';

const screens = Object.fromEntries(PAGES.map((p) => [p.id, placeholderScreen(p.id)])) as Record<
  PageId,
  ComponentType<ScreenProps>
>;
screens.caja = CounterScreen;
screens.vender = CatalogCounter;
screens.inventario = InventoryScreen;
screens.equipo = TeamScreen;
screens.promos = PromosScreen;
screens.fiado = FiadoScreen;
screens.gastos = GastosScreen;
screens.informes = ReportsPage;
screens.pedidos = OrdersScreen;

export const parts: ShellParts = {
  screens,
  Greeting: GreetingPlaceholder,
  Tour: TourPlaceholder,
  // The placeholder answers "Ver tutorial de ayuda"; it never opens by itself.
  tourReady: false,
  PromoNotice,
  Catalog: PublicCatalog,
  DeviceNotice,
};
