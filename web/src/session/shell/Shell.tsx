// The frame of the client: the public catalog, the start-shift screen or the
// application with its side bar (wide screens) or header and bottom bar
// (phones), the current page and the overlays above it.
import { useEffect, useState } from 'react';
import { useSession } from '../SessionContext';
import { dayTimeText } from '../format';
import { firstName } from '../state/person';
import { windowTitle } from './appText';
import { allowedPages, pageFromHash, pageShown, type PageId } from './pages';
import { PhoneBar } from './PhoneBar';
import { PhoneHeader } from './PhoneHeader';
import type { ShellParts } from './screens';
import { SideBar } from './SideBar';
import { StartShift } from './StartShift';
import { useShellOverlays } from './useShellOverlays';

const CATALOG_HASH = '#catalogo';

export function Shell({ parts }: { parts: ShellParts }) {
  const session = useSession();
  const { phase, isAdmin, me, ident } = session;
  // Read once, at load: moving between pages changes only the shell's state.
  const [catalogFlag] = useState(() => location.hash === CATALOG_HASH);
  const [requested, setRequested] = useState(() => pageFromHash(location.hash));
  const page = pageShown(requested, isAdmin);
  const overlays = useShellOverlays(phase, ident?.uid ?? '', me !== null, setRequested);
  // A page this person may not open falls back to the counter, which becomes the
  // current page: a later change of role does not move the person elsewhere.
  useEffect(() => {
    if (phase === 'on' && page !== requested) setRequested(page);
  }, [phase, page, requested]);

  const shopName = session.data.settings.shopName;
  useEffect(() => {
    document.title = windowTitle(shopName);
  }, [shopName]);

  if (catalogFlag) {
    if (phase === 'loading' || phase === 'nodb') {
      return <p className="p-8 text-center text-fg-muted">Cargando el catálogo…</p>;
    }
    return <parts.Catalog />;
  }
  if (phase !== 'on') return <StartShift />;

  const pages = allowedPages(isAdmin);
  const shift = session.data.shifts.find((s) => s.id === session.session.shiftId);
  const Screen = parts.screens[page];
  const overlayOpen = overlays.greetingOpen || overlays.tourOpen;
  const openTeam = () => setRequested('equipo');
  return (
    <div className="flex h-dvh flex-col bg-bg text-fg lg:flex-row">
      <SideBar
        pages={pages}
        current={page}
        shiftStart={dayTimeText(shift?.start)}
        go={setRequested}
        openTour={overlays.openTour}
        notice={<parts.DeviceNotice open={openTeam} />}
      />
      <PhoneHeader openTour={overlays.openTour} notice={<parts.DeviceNotice open={openTeam} compact />} />
      <main className="min-h-0 flex-1 overflow-y-auto p-4 pb-24 lg:p-6 lg:pb-6">
        <Screen key={page} go={setRequested} openTour={overlays.openTour} openGreeting={overlays.openGreeting} />
      </main>
      <PhoneBar pages={pages} current={page} go={setRequested} />
      {overlays.greetingOpen && <parts.Greeting onClose={overlays.closeGreeting} />}
      <parts.Tour
        open={overlays.tourOpen && !overlays.greetingOpen}
        onClose={overlays.closeTour}
        go={setRequested}
        page={page}
        isAdmin={isAdmin}
        firstName={firstName(me?.name ?? '')}
      />
      {!overlayOpen && <parts.PromoNotice />}
    </div>
  );
}
