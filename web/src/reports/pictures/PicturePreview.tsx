// The report picture across its card, dimmed with "Generando imagen…" over it
// while the picture asked for is being made. It follows the picture maker
// itself, so a new picture draws this and not the whole tab.
import { memo } from 'react';
import { usePictureView, type PictureSource } from './usePicture';

export const PicturePreview = memo(function PicturePreview({ source, alt }: { source: PictureSource; alt: string }) {
  const { picture, busy, failed } = usePictureView(source);
  return (
    <div className="relative min-h-40 overflow-hidden rounded-lg border border-border bg-surface-2" aria-busy={busy}>
      {picture && <img src={picture.url} alt={alt} className={busy ? 'block h-auto w-full opacity-50' : 'block h-auto w-full'} />}
      {busy && (
        <p className="absolute inset-0 flex items-center justify-center text-sm font-semibold text-fg-muted">
          Generando imagen…
        </p>
      )}
      {failed && !picture && <p className="p-4 text-sm text-danger-text">No se pudo dibujar la imagen. El resumen en texto se puede copiar igual.</p>}
    </div>
  );
});
