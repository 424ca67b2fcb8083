// "Margen mínimo del combo": shows the setting and follows it when it changes
// elsewhere; what is typed is saved 700 ms after the last key, when it is a
// number from 0 to 200 that differs from the setting.
import { useEffect, useRef, useState } from 'react';
import { useSession } from '../../session/SessionContext';
import { AmountEcho } from '../../session/ui/AmountEcho';
import { inputClass } from '../../session/ui/Field';
import { cn } from '../../session/ui/cn';
import { marginProblem, typedMargin } from './minMargin';

const SAVE_AFTER_MS = 700;

export function MinMarginField() {
  const { data, act } = useSession();
  const setting = data.settings.minComboMargin;
  const [text, setText] = useState(String(setting));
  const editing = useRef(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  // Another device (or this one, once saved) changed it: show it, unless a change is being typed.
  useEffect(() => {
    if (!editing.current) setText(String(setting));
  }, [setting]);
  useEffect(() => () => void (timer.current !== null && clearTimeout(timer.current)), []);

  const onChange = (value: string) => {
    setText(value);
    editing.current = true;
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      timer.current = null;
      editing.current = false;
      const margin = typedMargin(value);
      if (margin !== null && margin !== setting) act.setSettings({ minComboMargin: margin });
    }, SAVE_AFTER_MS);
  };

  const problem = marginProblem(text);
  return (
    <div className="flex flex-col gap-1">
      <div className="flex items-center gap-2">
        <label htmlFor="min-combo-margin" className="text-sm font-semibold">
          Margen mínimo del combo
        </label>
        {/* A narrow box: the shared input class fills its container. */}
        <span className="w-20 shrink-0">
          <input
            id="min-combo-margin"
            inputMode="decimal"
            autoComplete="off"
            maxLength={6}
            aria-invalid={problem ? true : undefined}
            aria-describedby={problem ? 'min-combo-margin-error' : undefined}
            value={text}
            onChange={(e) => onChange(e.target.value)}
            className={cn(inputClass, 'min-h-(--touch) text-right')}
          />
        </span>
        <span className="font-semibold">%</span>
      </div>
      {!problem && <AmountEcho text={text} kind="percent" />}
      {problem && (
        <p id="min-combo-margin-error" role="alert" className="text-sm text-danger-text">
          {problem}
        </p>
      )}
    </div>
  );
}
