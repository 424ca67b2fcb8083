// Help for a reader that types nothing or the wrong characters.
import { shortText } from '../../session/format';
export interface LastCode {
  text: string;
  length: number;
}

export function HelpBlock({ lastCode }: { lastCode: LastCode | null }) {
  return (
    <details className="rounded-xl border border-border bg-surface p-4 text-sm">
      <summary className="cursor-pointer font-semibold">¿El lector no carga los productos?</summary>
      <p className="mt-2 [overflow-wrap:anywhere]">
        Último código recibido:{' '}
        {lastCode ? (
          <strong>
            {shortText(lastCode.text)} ({lastCode.length} caracteres)
          </strong>
        ) : (
          'ninguno todavía'
        )}
      </p>
      <ul className="mt-2 flex flex-col gap-1 text-fg-muted">
        <li>
          1) Escaneá un producto: si el número aparece arriba pero dice “no registrado”, cargalo en Inventario con ese
          mismo código.
        </li>
        <li>
          2) Si no aparece nada, el lector tiene que estar en modo teclado (USB/HID): probá escanear en el Bloc de notas.
        </li>
        <li>
          3) Si aparecen números raros o letras, el teclado de Windows no coincide con el del lector: configuralo en
          “Español (Argentina)”.
        </li>
      </ul>
    </details>
  );
}
