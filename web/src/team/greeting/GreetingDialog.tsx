// "Apertura del día": the greeting a person gets when the day's work starts —
// the salutation by the hour, the day's blessing, thanks and verse, and the
// button that opens the counter. Always drawn light, like a printed card.
import { Quote, Share2, Sparkles } from 'lucide';
import { useEffect, useId, useMemo, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useSession } from '../../session/SessionContext';
import { APP_NAME, NOTICE, TAGLINE } from '../../session/shell/appText';
import type { GreetingProps } from '../../session/shell/screens';
import { firstName } from '../../session/state/person';
import { Icon } from '../../session/ui/Icon';
import { ShopLogo } from '../../session/ui/ShopLogo';
import { dayMessage, longDate, salutationAt, shareText } from './dayMessage';

const COPIED_MS = 2200;

export function GreetingDialog({ onClose }: GreetingProps) {
  const { me, data, today } = useSession();
  const titleId = useId();
  const open = useRef<HTMLButtonElement>(null);
  const close = useRef(onClose);
  close.current = onClose;
  // Fixed while the dialog is open, even across midnight.
  const [shown] = useState(() => ({ day: today, message: dayMessage(today), hello: salutationAt(new Date(), firstName(me?.name ?? '')) }));
  const [copied, setCopied] = useState(false);

  useEffect(() => {
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    open.current?.focus();
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Enter' && e.key !== 'Escape') return;
      // Enter on "Compartir el versículo" shares instead.
      if (e.key === 'Enter' && e.target instanceof HTMLElement && e.target.dataset.share !== undefined) return;
      e.preventDefault();
      e.stopPropagation();
      close.current();
    };
    document.addEventListener('keydown', onKey, true);
    return () => {
      document.removeEventListener('keydown', onKey, true);
      if (before?.isConnected) before.focus();
    };
  }, []);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);

  const share = async () => {
    const text = shareText(shown.message);
    try {
      if (typeof navigator.share === 'function') {
        await navigator.share({ text });
        return;
      }
      await navigator.clipboard.writeText(text);
      setCopied(true);
    } catch {
      // a cancelled share sheet or a refused clipboard: nothing to tell
    }
  };
  const verse = shown.message.verse;
  const date = useMemo(() => longDate(shown.day).toUpperCase(), [shown.day]);

  return createPortal(
    <div className="fixed inset-0 z-50 flex items-center justify-center p-3">
      <div className="absolute inset-0 bg-black/60" aria-hidden="true" />
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        data-theme="light"
        className="relative flex max-h-[94dvh] w-full max-w-md flex-col items-center gap-3 overflow-y-auto rounded-2xl bg-white p-5 text-center text-slate-900 shadow-2xl"
      >
        <h2 id={titleId} className="sr-only">
          Apertura del día
        </h2>
        <ShopLogo name={data.settings.shopName} logo={data.settings.logo} size={56} />
        <p className="text-xs font-semibold tracking-widest text-slate-500">{date}</p>
        <p className="text-2xl font-bold" role="heading" aria-level={3}>
          {shown.hello}
        </p>
        <p className="inline-flex items-center gap-1 rounded-full bg-amber-100 px-3 py-1 text-sm font-semibold text-amber-800">
          <Icon icon={Sparkles} size={16} />
          {shown.message.blessing}
        </p>
        <p className="text-slate-700">{shown.message.greeting}</p>
        <figure className="w-full rounded-xl bg-indigo-50 p-4 text-left">
          <Icon icon={Quote} size={28} className="text-indigo-400" />
          <blockquote className="mt-1 italic text-slate-800">{verse.text}</blockquote>
          <figcaption className="mt-2 text-right text-sm font-semibold text-indigo-700">{verse.ref}</figcaption>
        </figure>
        <button
          ref={open}
          type="button"
          onClick={() => close.current()}
          className="min-h-12 w-full rounded-xl bg-indigo-600 px-4 text-lg font-bold text-white hover:bg-indigo-700"
        >
          Abrir la caja
        </button>
        <p className="text-xs text-slate-500">{`${APP_NAME} · ${TAGLINE}`}</p>
        <p className="text-xs text-slate-500">{NOTICE}</p>
        <button
          type="button"
          data-share=""
          onClick={() => void share()}
          className="inline-flex min-h-10 items-center gap-1 rounded-md px-2 text-sm text-indigo-700 hover:bg-indigo-50"
        >
          <Icon icon={Share2} size={16} />
          Compartir el versículo
        </button>
        <p role="status" className="text-sm text-emerald-700 empty:hidden">
          {copied ? 'Copiado' : ''}
        </p>
      </div>
    </div>,
    document.body,
  );
}
