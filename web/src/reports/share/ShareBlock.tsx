// The sharing block of a report: share the picture, download it, copy the
// text, or open WhatsApp with the text; and a line that says what happened.
import { useEffect, useState } from 'react';
import { Button, buttonClass } from '../../session/ui/Button';
import { cn } from '../../session/ui/cn';
import { usePictureView, type PictureSource } from '../pictures/usePicture';
import { copyText, downloadBlob, sharePicture, whatsappTextLink } from './sharing';

interface ShareBlockProps {
  /** The report's picture; sharing and downloading wait while the one asked for is being made. */
  source: PictureSource;
  text: string;
}

type Status = { tone: 'ok' | 'warn'; message: string } | null;

const SHOWN_MS = 9000;

export function ShareBlock({ source, text }: ShareBlockProps) {
  const { picture, busy } = usePictureView(source);
  const [status, setStatus] = useState<Status>(null);
  const [manualCopy, setManualCopy] = useState(false);
  useEffect(() => {
    if (!status) return;
    const timer = setTimeout(() => setStatus(null), SHOWN_MS);
    return () => clearTimeout(timer);
  }, [status]);
  const ready = picture !== null && !busy;

  const share = async () => {
    if (!picture) return;
    const outcome = await sharePicture(picture.blob, picture.fileName, text);
    if (outcome === 'shared') setStatus({ tone: 'ok', message: 'Elegí WhatsApp y después el grupo.' });
    else if (outcome === 'downloaded')
      setStatus({ tone: 'ok', message: 'Se descargó el JPG. Abrí WhatsApp, entrá al grupo, tocá el clip (adjuntar) → Galería/Archivos y elegí la imagen.' });
    else setStatus(null);
  };
  const download = () => {
    if (!picture) return;
    downloadBlob(picture.blob, picture.fileName);
    setStatus({ tone: 'ok', message: `Se descargó ${picture.fileName}.` });
  };
  const copy = async () => {
    const copied = await copyText(text);
    setManualCopy(!copied);
    setStatus(copied ? { tone: 'ok', message: 'Resumen copiado: pegalo en el grupo.' } : { tone: 'warn', message: 'No se pudo copiar automáticamente.' });
  };

  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap gap-2">
        <Button variant="success" disabled={!ready} onClick={() => void share()}>
          Compartir en WhatsApp
        </Button>
        <Button variant="ghost" disabled={!ready} onClick={download}>
          Descargar JPG
        </Button>
        <Button variant="ghost" disabled={text === ''} onClick={() => void copy()}>
          Copiar resumen en texto
        </Button>
        {text !== '' && (
          <a className={buttonClass('ghost')} href={whatsappTextLink(text)} target="_blank" rel="noopener noreferrer">
            Enviar el texto por WhatsApp
          </a>
        )}
      </div>
      {status && (
        <p
          role="status"
          className={cn(
            'rounded-md border px-3 py-2 text-sm',
            status.tone === 'ok' ? 'border-ok-line bg-ok-soft text-ok-text' : 'border-warn-line bg-warn-soft text-warn-text',
          )}
        >
          {status.message}
        </p>
      )}
      {manualCopy && (
        <label className="flex flex-col gap-1 text-sm">
          <span className="font-semibold">Resumen para copiar a mano</span>
          <textarea readOnly rows={6} value={text} className="rounded-md border border-border-strong bg-surface p-2 text-base" onFocus={(e) => e.currentTarget.select()} />
        </label>
      )}
    </div>
  );
}
