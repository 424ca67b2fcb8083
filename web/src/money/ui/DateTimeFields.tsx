// The day and hour of a money record, side by side: the day no later than
// today, as every money form asks them.
import { Field } from '../../session/ui/Field';
import { fieldClass } from './Figure';

interface DateTimeFieldsProps {
  date: string;
  time: string;
  /** The last day that may be chosen (today). */
  max: string;
  /** Gets the day as typed; an emptied day field gives ''. */
  onDate: (date: string) => void;
  onTime: (time: string) => void;
}

export function DateTimeFields({ date, time, max, onDate, onTime }: DateTimeFieldsProps) {
  return (
    <div className="grid grid-cols-2 gap-2">
      <Field label="Fecha">
        {(c) => <input {...c} className={fieldClass} type="date" max={max} value={date} onChange={(e) => onDate(e.target.value)} />}
      </Field>
      <Field label="Hora">
        {(c) => <input {...c} className={fieldClass} type="time" value={time} onChange={(e) => onTime(e.target.value)} />}
      </Field>
    </div>
  );
}
