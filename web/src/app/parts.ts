// Composes the application: which screen each page shows and which overlays
// sit above them.
import { CounterScreen } from '../counter/screen/CounterScreen';
import { CatalogCounter } from '../counter/vender/CatalogCounter';
import type { PageId } from '../session/shell/pages';
import type { ScreenProps, ShellParts } from '../session/shell/screens';
import { InventoryScreen } from '../catalog/InventoryScreen';
import { FiadoScreen } from '../money/fiado/FiadoScreen';
import { OrdersScreen } from '../money/orders/OrdersScreen';
import { GastosScreen } from '../money/gastos/GastosScreen';
import { ReportsPage } from '../reports/page/ReportsPage';
import { DeviceNotice } from '../team/devices/DeviceNotice';
import { TeamScreen } from '../team/TeamScreen';
import { GreetingDialog } from '../team/greeting/GreetingDialog';
import { Tour } from '../team/tour/Tour';
import { HomeScreen } from '../counter/home/HomeScreen';
import { PromoNotice } from '../catalog/promos/PromoNotice';
import { PromosScreen } from '../catalog/promos/PromosScreen';
import type { ComponentType } from 'react';

// Every page has its screen; the record's type makes a missing one a build error.
const screens: Record<PageId, ComponentType<ScreenProps>> = {
  inicio: HomeScreen,
  caja: CounterScreen,
  vender: CatalogCounter,
  inventario: InventoryScreen,
  gastos: GastosScreen,
  fiado: FiadoScreen,
  pedidos: OrdersScreen,
  promos: PromosScreen,
  informes: ReportsPage,
  equipo: TeamScreen,
};

export const parts: ShellParts = {
  screens,
  Greeting: GreetingDialog,
  Tour,
  tourReady: true,
  PromoNotice,
  DeviceNotice,
};
