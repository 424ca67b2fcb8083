// The scanning step's camera box: the live reader where the page may open the
// camera, else the photo path; plus the photo buttons. Hands every code over
// once, after the confirmation signal.
import { useEffect, useRef, useState } from 'react';
import { Camera, Flashlight, ImageUp } from 'lucide';
import { cameraAvailable } from '../../counter/barcode/cameraAvailable';
import { startLiveReader, type LiveReader } from '../../counter/barcode/liveReader';
import { readPhoto } from '../../counter/barcode/photoReader';
import { Button, IconButton } from '../../session/ui/Button';
import { cn } from '../../session/ui/cn';

type Live = 'off' | 'opening' | 'live' | 'failed';

interface CameraBoxProps {
  onCode: (code: string) => void;
  error: string;
  setError: (message: string) => void;
}

export const CAMERA_ERRORS = {
  denied: 'No hay permiso para usar la cámara. Podés sacar una foto del código.',
  failed: 'No se pudo abrir la cámara en vivo. Podés sacar una foto del código.',
  noCode:
    'No pude leer el código. Acercate para que ocupe buena parte de la foto, con buena luz y sin reflejos, y probá de nuevo.',
  badPhoto: 'No pude abrir esa foto. Probá sacar otra.',
} as const;

/** The file opens as a picture (a photo reading nothing is another message). */
async function opens(file: Blob): Promise<boolean> {
  try {
    const bitmap = await createImageBitmap(file);
    bitmap.close();
    return true;
  } catch {
    return false;
  }
}

export function CameraBox({ onCode, error, setError }: CameraBoxProps) {
  const video = useRef<HTMLVideoElement>(null);
  const reader = useRef<LiveReader | null>(null);
  const delivered = useRef(onCode);
  delivered.current = onCode;
  const [live, setLive] = useState<Live>(() => (cameraAvailable() ? 'opening' : 'off'));
  const [torch, setTorch] = useState<{ has: boolean; on: boolean }>({ has: false, on: false });
  const [reading, setReading] = useState(false);
  const takePhoto = useRef<HTMLInputElement>(null);
  const pickPhoto = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!cameraAvailable() || !video.current) return;
    let stopped = false;
    const element = video.current;
    element.addEventListener('playing', () => !stopped && setLive('live'), { once: true });
    startLiveReader(element, (code) => delivered.current(code)).then(
      (r) => {
        if (stopped) {
          r.stop();
          return;
        }
        reader.current = r;
        setTorch({ has: r.hasTorch, on: false });
        if (!element.paused) setLive('live');
      },
      (err: unknown) => {
        if (stopped) return;
        setLive('failed');
        const name = err instanceof DOMException ? err.name : '';
        setError(name === 'NotAllowedError' || name === 'SecurityError' ? CAMERA_ERRORS.denied : CAMERA_ERRORS.failed);
      },
    );
    // The camera is released whenever this step is left.
    return () => {
      stopped = true;
      reader.current?.stop();
      reader.current = null;
    };
  }, [setError]);

  const readFile = async (file: File | undefined) => {
    if (!file) return;
    setReading(true);
    setError('');
    try {
      const code = await readPhoto(file);
      if (code) delivered.current(code);
      else setError((await opens(file)) ? CAMERA_ERRORS.noCode : CAMERA_ERRORS.badPhoto);
    } finally {
      setReading(false);
    }
  };

  const running = live === 'live' || live === 'opening';
  const status = reading
    ? 'Leyendo la foto…'
    : live === 'opening'
      ? 'Abriendo la cámara…'
      : live === 'off'
        ? 'Sacá una foto del código de barras'
        : live === 'failed'
          ? 'Cámara en vivo no disponible'
          : '';
  const message = error
    ? error
    : live === 'live'
      ? 'Apuntá al código de barras. Se lee solo.'
      : 'Se abre la cámara del celular, sacás la foto y la app lee el código.';

  return (
    <div className="flex flex-col gap-3">
      <div className="relative aspect-[4/3] w-full overflow-hidden rounded-xl bg-black text-white">
        <video ref={video} className={cn('size-full object-cover', live !== 'live' && 'invisible')} muted playsInline />
        {live === 'live' && !reading && (
          <div aria-hidden="true" className="pointer-events-none absolute inset-[18%_10%] rounded-lg border-4 border-ok">
            <div className="absolute inset-x-2 top-1/2 h-0.5 animate-pulse bg-ok" />
          </div>
        )}
        {status && (
          <p className="absolute inset-0 flex items-center justify-center p-4 text-center font-semibold">{status}</p>
        )}
        {live === 'live' && torch.has && (
          <IconButton
            icon={Flashlight}
            label="Linterna"
            aria-pressed={torch.on}
            className="absolute right-2 bottom-2"
            onClick={() => {
              const on = !torch.on;
              setTorch({ has: true, on });
              void reader.current?.setTorch(on);
            }}
          />
        )}
      </div>
      <p role={error ? 'alert' : undefined} className={cn('text-sm', error ? 'font-semibold text-danger-text' : 'text-fg-muted')}>
        {message}
      </p>
      <div className="flex flex-wrap gap-2">
        <Button variant={running ? 'ghost' : 'primary'} icon={Camera} onClick={() => takePhoto.current?.click()}>
          {running ? 'Sacar foto en su lugar' : 'Sacar foto del código'}
        </Button>
        <Button variant="ghost" icon={ImageUp} onClick={() => pickPhoto.current?.click()}>
          Elegir una foto de la galería
        </Button>
        {/* The camera's own app for a new photo, or the gallery for one already taken. */}
        {([
          [takePhoto, 'photo-camera', 'environment'],
          [pickPhoto, 'photo-gallery', undefined],
        ] as const).map(([ref, testId, capture]) => (
          <input
            key={testId}
            ref={ref}
            type="file"
            accept="image/*"
            capture={capture}
            hidden
            data-testid={testId}
            onChange={(e) => {
              void readFile(e.target.files?.[0]);
              e.target.value = '';
            }}
          />
        ))}
      </div>
    </div>
  );
}
