// Composes the application: which screen each page shows and which overlays
// sit above them. Screens of later parts replace the placeholders here.
import { CounterScreen } from '../counter/screen/CounterScreen';
import { CatalogCounter } from '../counter/vender/CatalogCounter';
import { PAGES, type PageId } from '../session/shell/pages';
import { CatalogPlaceholder, placeholderScreen } from '../session/shell/placeholders';
import type { ScreenProps, ShellParts } from '../session/shell/screens';
import { InventoryScreen } from '../catalog/InventoryScreen';
import { FiadoScreen } from '../money/fiado/FiadoScreen';
import { GastosScreen } from '../money/gastos/GastosScreen';
import { ClosingPage } from '../money/closing/ClosingPage';
import { DeviceNotice } from '../team/devices/DeviceNotice';
import { TeamScreen } from '../team/TeamScreen';
import { GreetingDialog } from '../team/greeting/GreetingDialog';
import { Tour } from '../team/tour/Tour';
import { HomeScreen } from '../counter/home/HomeScreen';
import { PromoNotice } from '../catalog/promos/PromoNotice';
import { PromosScreen } from '../catalog/promos/PromosScreen';
import type { ComponentType } from 'react';

const screens = Object.fromEntries(PAGES.map((p) => [p.id, placeholderScreen(p.id)])) as Record<
  PageId,
  ComponentType<ScreenProps>
>;
screens.inicio = HomeScreen;
screens.caja = CounterScreen;
screens.vender = CatalogCounter;
screens.inventario = InventoryScreen;
screens.equipo = TeamScreen;
screens.promos = PromosScreen;
screens.fiado = FiadoScreen;
screens.gastos = GastosScreen;
screens.informes = ClosingPage;

export const parts: ShellParts = {
  screens,
  Greeting: GreetingDialog,
  Tour,
  tourReady: true,
  PromoNotice,
  Catalog: CatalogPlaceholder,
  DeviceNotice,
};
