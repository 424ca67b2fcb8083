// What the shell hands to the screens and overlays that other parts of the
// application provide; the app layer composes them (see src/app/).
import type { ComponentType } from 'react';
import type { PageId } from './pages';

export interface ScreenProps {
  go: (page: PageId) => void;
  openTour: () => void;
  openGreeting: () => void;
}

export interface TourProps {
  open: boolean;
  onClose: () => void;
  go: (page: PageId) => void;
  page: PageId;
  isAdmin: boolean;
  firstName: string;
}

export interface GreetingProps {
  onClose: () => void;
}

export interface ShellParts {
  screens: Record<PageId, ComponentType<ScreenProps>>;
  Greeting: ComponentType<GreetingProps>;
  Tour: ComponentType<TourProps>;
  /** The guided tour is there to give: it opens by itself on a person's first shift. */
  tourReady: boolean;
  /** Always present over the pages; hidden while the tour or the greeting is open. */
  PromoNotice: ComponentType;
  /** The owner's notice of devices waiting for approval (side bar, or header when compact). */
  DeviceNotice: ComponentType<{ open: () => void; compact?: boolean }>;
}
