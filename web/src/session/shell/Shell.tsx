// The frame of the client: the start-shift screen or the
// application with its side bar (wide screens) or header and bottom bar
// (phones), the current page and the overlays above it.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useSession } from '../SessionContext';
import { dayTimeText } from '../format';
import { firstName } from '../state/person';
import { Confirm } from '../ui/Confirm';
import { PendingDialog } from './PendingDialog';
import { windowTitle } from './appText';
import { allowedPages, pageShown } from './pages';
import { PhoneBar } from './PhoneBar';
import { PhoneHeader } from './PhoneHeader';
import { ServerNotices } from './ServerNotices';
import type { ShellParts } from './screens';
import { SideBar } from './SideBar';
import { StartShift } from './StartShift';
import { useHashPage } from './useHashPage';
import { useShellOverlays } from './useShellOverlays';
import { scrollWhenShown } from './scrollWhenShown';

export function Shell({ parts }: { parts: ShellParts }) {
  const session = useSession();
  const { phase, isAdmin, me, ident } = session;
  const { requested, go, settle } = useHashPage();
  const page = pageShown(requested, isAdmin);
  const overlays = useShellOverlays(phase, ident?.uid ?? '', me !== null, go, parts.tourReady);
  const [askingEnd, setAskingEnd] = useState(false);
  const [showingPending, setShowingPending] = useState(false);
  const openPending = useCallback(() => setShowingPending(true), []);
  // The owner's browser is the one on the shop's PC.
  const onPc = ident?.isOwner ?? false;
  // A page this person may not open falls back to the counter, which becomes the
  // current page: a later change of role does not move the person elsewhere.
  useEffect(() => {
    if (phase === 'on' && page !== requested) settle(page);
  }, [phase, page, requested, settle]);
  useEffect(() => {
    if (phase !== 'on') setAskingEnd(false);
  }, [phase]);

  const shopName = session.data.settings.shopName;
  useEffect(() => {
    document.title = windowTitle(shopName);
  }, [shopName]);

  // The bars take the same props while nothing they show changes, so a new
  // record draws the page alone.
  const pages = useMemo(() => allowedPages(isAdmin), [isAdmin]);
  const askEnd = useCallback(() => setAskingEnd(true), []);
  const { DeviceNotice } = parts;
  const Screen = parts.screens[page];
  // The same element while the page is the same: only what reads the session inside it draws again.
  const screen = useMemo(
    () => <Screen key={page} go={go} openTour={overlays.openTour} openGreeting={overlays.openGreeting} />,
    [Screen, page, go, overlays.openTour, overlays.openGreeting],
  );
  const notices = useMemo(() => {
    // A device asking for access is answered under "Dispositivos", far down the page.
    const open = () => {
      go('equipo');
      scrollWhenShown('devices-title');
    };
    return { wide: <DeviceNotice open={open} />, compact: <DeviceNotice open={open} compact /> };
  }, [DeviceNotice, go]);

  if (phase !== 'on') return <StartShift />;

  const shift = session.data.shifts.find((s) => s.id === session.session.shiftId);
  const overlayOpen = overlays.greetingOpen || overlays.tourOpen;
  return (
    <div className="flex h-dvh flex-col bg-bg text-fg lg:flex-row">
      <SideBar
        pages={pages}
        current={page}
        shiftStart={dayTimeText(shift?.start)}
        go={go}
        openTour={overlays.openTour}
        endShift={askEnd}
        notice={notices.wide}
        me={me}
        isAdmin={isAdmin}
        sync={session.sync}
        pending={session.pending}
        onPc={onPc}
        openPending={openPending}
        settings={session.data.settings}
        dismissError={session.act.dismissError}
      />
      <PhoneHeader
        openTour={overlays.openTour}
        endShift={askEnd}
        notice={notices.compact}
        me={me}
        sync={session.sync}
        pending={session.pending}
        onPc={onPc}
        openPending={openPending}
        dismissError={session.act.dismissError}
        settings={session.data.settings}
      />
      <main className="min-h-0 flex-1 overflow-y-auto p-4 pb-24 lg:p-6 lg:pb-6">
        {session.isOwner && <ServerNotices notices={session.serverNotices} />}
        {screen}
      </main>
      <PhoneBar pages={pages} current={page} go={go} />
      {overlays.greetingOpen && <parts.Greeting onClose={overlays.closeGreeting} />}
      <parts.Tour
        open={overlays.tourOpen && !overlays.greetingOpen}
        onClose={overlays.closeTour}
        go={go}
        page={page}
        isAdmin={isAdmin}
        firstName={firstName(me?.name ?? '')}
      />
      {!overlayOpen && <parts.PromoNotice />}
      {showingPending && (
        <PendingDialog
          pending={session.pending}
          onPc={onPc}
          resend={session.resendPending}
          discard={session.discardPending}
          onClose={() => setShowingPending(false)}
        />
      )}
      {askingEnd && (
        <Confirm
          title="Cerrar turno"
          text="¿Cerrás tu turno? Lo que vendiste queda a tu nombre; para seguir vendiendo vas a tener que iniciar otro."
          confirmLabel="Cerrar turno"
          onConfirm={session.act.endShift}
          onClose={() => setAskingEnd(false)}
        />
      )}
    </div>
  );
}
