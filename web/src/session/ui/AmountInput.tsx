// A field where a person types money, a percentage or a quantity: a plain text
// input (a number input would be read by the browser's language, and es-419
// takes "1.500" for one and a half) followed by the echo of what it understood.
import type { InputHTMLAttributes, Ref } from 'react';
import type { AmountKind } from '../amountEcho';
import { AmountEcho } from './AmountEcho';

type AmountInputProps = Omit<InputHTMLAttributes<HTMLInputElement>, 'type' | 'value'> & {
  value: string;
  kind?: AmountKind;
  ref?: Ref<HTMLInputElement>;
  /** Where the echo goes, when not right after the input. */
  echoClassName?: string;
};

export function AmountInput({ value, kind = 'money', echoClassName, ...input }: AmountInputProps) {
  return (
    <>
      <input type="text" inputMode="decimal" autoComplete="off" {...input} value={value} />
      <AmountEcho text={value} kind={kind} className={echoClassName} />
    </>
  );
}
