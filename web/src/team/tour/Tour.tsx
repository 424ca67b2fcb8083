// The guided tour: Norvi Bot walks a person through the counter, the catalog,
// the money and the closing, pointing at each screen's marked element
// (data-tour). The page stays usable inside the highlighted box, so the first
// step sells the example product for real; everything else is dimmed.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useSession } from '../../session/SessionContext';
import type { TourProps } from '../../session/shell/screens';
import { Button } from '../../session/ui/Button';
import { cn } from '../../session/ui/cn';
import { Demo } from './DemoBoxes';
import { Mascot } from './Mascot';
import { NARROW, placeBubble, type Box, type Corner } from './bubblePlace';
import { emptyShopText, tourSteps, type TourStep } from './tourSteps';
import { useTargetBox } from './useTargetBox';
import { useRevealedText } from './useRevealedText';

const PAD = 8;
const ENTER_ADVANCE_MS = 700;
const CLICK_ADVANCE_MS = 900;
const FORM_OPENS_MS = [450, 1000];

export function Tour(props: TourProps) {
  if (!props.open) return null;
  return <OpenTour {...props} />;
}

function OpenTour({ onClose, go, page, isAdmin, firstName }: TourProps) {
  const steps = tourSteps(isAdmin);
  const [index, setIndex] = useState(0);
  const step = steps[index] as TourStep;
  const last = index === steps.length - 1;
  const close = useRef(onClose);
  close.current = onClose;
  const next = () => (last ? close.current() : setIndex((i) => Math.min(i + 1, steps.length - 1)));
  const back = () => setIndex((i) => Math.max(i - 1, 0));
  const moves = useRef({ next, back });
  moves.current = { next, back };

  // Entering a step: its page, and the product editor for the prices step.
  const pageRef = useRef(page);
  pageRef.current = page;
  const goRef = useRef(go);
  goRef.current = go;
  useEffect(() => {
    if (step.page && step.page !== pageRef.current) goRef.current(step.page);
    if (!step.opensForm) return;
    const timers = FORM_OPENS_MS.map((ms) => setTimeout(() => window.dispatchEvent(new Event('tour:open-form')), ms));
    return () => {
      timers.forEach(clearTimeout);
      window.dispatchEvent(new Event('tour:close-form'));
    };
  }, [step]);

  const target = useTargetBox(step);
  const waiting = useRef(false);
  waiting.current = target.waiting;

  // Moving on by itself: Enter or a click inside the target, once, for this step only.
  useEffect(() => {
    if (!step.advance) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const inside = (e: Event) =>
      e.target instanceof Element && step.targets.some((selector) => e.target instanceof Element && e.target.closest(selector));
    const later = (ms: number) => {
      clearTimeout(timer);
      timer = setTimeout(() => moves.current.next(), ms);
    };
    const onKey = (e: KeyboardEvent) => {
      if (step.advance === 'enter' && e.key === 'Enter' && inside(e)) later(ENTER_ADVANCE_MS);
    };
    const onClick = (e: MouseEvent) => {
      if (step.advance === 'click' && inside(e)) later(step.delayMs || CLICK_ADVANCE_MS);
    };
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('click', onClick, true);
    return () => {
      clearTimeout(timer);
      window.removeEventListener('keydown', onKey, true);
      window.removeEventListener('click', onClick, true);
    };
  }, [step]);

  // Keys before the page gets them: in a field only Escape counts.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (waiting.current) return; // the page's dialog has the keys
      const el = e.target;
      const typing = el instanceof HTMLInputElement || el instanceof HTMLSelectElement || el instanceof HTMLTextAreaElement;
      if (e.key === 'Escape') {
        e.preventDefault();
        e.stopPropagation();
        close.current();
      } else if (!typing && e.key === 'ArrowRight') {
        e.preventDefault();
        moves.current.next();
      } else if (!typing && e.key === 'ArrowLeft') {
        e.preventDefault();
        moves.current.back();
      }
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  // A shop without products has no code to type at the first step.
  const { data, act } = useSession();
  const empty = step.id === 'caja' && data.products.length === 0;
  const { shown, done, showAll } = useRevealedText(empty ? emptyShopText(firstName, isAdmin) : step.text(firstName), index);

  return createPortal(
    // Only the dark parts and the bubble catch the pointer: the target stays usable.
    <div className={cn('pointer-events-none fixed inset-0 z-[60]', target.waiting && 'hidden')}>
      <Shade target={target.box} />
      <Bubble
        steps={steps}
        index={index}
        target={target.box}
        view={target.view}
        hint={step.hint && target.box && !empty ? step.hint : undefined}
        seed={empty && isAdmin ? () => act.seedExamples() : undefined}
        text={shown}
        talking={!done}
        onText={showAll}
        onSkip={() => close.current()}
        onBack={back}
        onNext={next}
      />
    </div>,
    document.body,
  );
}

/** The dark layer with a hole around the target (which stays usable) and a pulsing ring. */
function Shade({ target }: { target: Box | null }) {
  const dark = 'pointer-events-auto absolute bg-black/55';
  if (!target) return <div className={cn(dark, 'inset-0')} aria-hidden="true" />;
  const x = target.x - PAD;
  const y = target.y - PAD;
  const w = target.width + 2 * PAD;
  const h = target.height + 2 * PAD;
  return (
    <div aria-hidden="true">
      <div className={dark} style={{ left: 0, top: 0, right: 0, height: Math.max(0, y) }} />
      <div className={dark} style={{ left: 0, top: y + h, right: 0, bottom: 0 }} />
      <div className={dark} style={{ left: 0, top: y, width: Math.max(0, x), height: h }} />
      <div className={dark} style={{ left: x + w, top: y, right: 0, height: h }} />
      <div className="tour-ring pointer-events-none absolute rounded-lg ring-4 ring-indigo-500" style={{ left: x, top: y, width: w, height: h }} />
    </div>
  );
}

interface BubbleProps {
  steps: readonly TourStep[];
  index: number;
  target: Box | null;
  view: { width: number; height: number };
  hint: string | undefined;
  text: string;
  talking: boolean;
  onText: () => void;
  onSkip: () => void;
  onBack: () => void;
  onNext: () => void;
  /** Loads the example catalog (an empty shop's first step). */
  seed?: () => void;
}

function Bubble({ steps, index, target, view, hint, text, talking, onText, onSkip, onBack, onNext, seed }: BubbleProps) {
  const step = steps[index] as TourStep;
  const ref = useRef<HTMLDivElement>(null);
  const [height, setHeight] = useState(0);
  const corner = useRef<Corner | null>(null);
  useLayoutEffect(() => {
    const h = ref.current?.offsetHeight ?? 0;
    if (h !== height) setHeight(h);
  });
  const place = placeBubble(view, height, target, corner.current);
  corner.current = place.corner;
  const narrow = view.width < NARROW;
  const last = index === steps.length - 1;
  return (
    <div
      ref={ref}
      role="dialog"
      aria-label="Tutorial de ayuda"
      className="pointer-events-auto absolute flex items-end gap-2 transition-[left,top] duration-300 ease-out"
      style={{ left: place.box.x, top: place.box.y, width: place.box.width, visibility: height ? 'visible' : 'hidden' }}
    >
      {!place.mascotRight && <Mascot size={narrow ? 60 : 88} talking={talking} waving={index === 0} />}
      <div className="flex max-h-[70dvh] min-w-0 flex-1 flex-col gap-2 overflow-y-auto rounded-2xl border border-border bg-surface p-4 text-fg shadow-2xl">
        <p className="text-xs font-semibold text-accent">Norvi Bot · tu asistente virtual</p>
        <p className="text-xs text-fg-muted">{`Paso ${index + 1} de ${steps.length}`}</p>
        <h2 className="text-lg font-bold">{step.title}</h2>
        <p onClick={onText} className="cursor-default text-sm" aria-live="off">
          {text}
        </p>
        {step.demo && <Demo box={step.demo} />}
        {seed && (
          <Button once variant="success" size="small" onClick={seed}>
            Cargar productos de ejemplo
          </Button>
        )}
        {hint && <p className="rounded-md bg-accent-soft px-2 py-1 text-sm font-semibold text-accent">{hint}</p>}
        <ol aria-label="Pasos" className="flex gap-1">
          {steps.map((s, i) => (
            <li
              key={s.id}
              aria-current={i === index ? 'step' : undefined}
              className={cn('h-2 rounded-full', i === index ? 'w-5 bg-accent' : i < index ? 'w-2 bg-accent/60' : 'w-2 bg-surface-3')}
            />
          ))}
        </ol>
        <div className="flex flex-wrap items-center justify-between gap-2">
          <Button variant="ghost" size="small" onClick={onSkip}>
            Omitir tutorial
          </Button>
          <div className="flex gap-2">
            {index > 0 && (
              <Button variant="ghost" size="small" onClick={onBack}>
                Atrás
              </Button>
            )}
            <Button size="small" onClick={onNext}>
              {last ? '¡Empezar!' : 'Siguiente'}
            </Button>
          </div>
        </div>
      </div>
      {place.mascotRight && <Mascot size={narrow ? 60 : 88} talking={talking} waving={index === 0} />}
    </div>
  );
}
