// Keeps one report picture current. Each change of what it shows asks for a
// new drawing (settle.ts decides when); one drawing runs at a time, and the
// newest finished picture replaces the one shown, its in-memory address
// released. Only the shown tab has a maker, so hidden pictures cost nothing.
import type { MadePicture } from './previewJpeg';
import { Settle } from './settle';

export interface Picture {
  /** In-memory address of the preview's JPEG (the picture's own where no smaller one was made). */
  url: string;
  /** The picture to share and download. */
  blob: Blob;
  fileName: string;
  /** What the picture shows (its period and options): a picture of another key is not the one asked for. */
  key: string;
}

export interface PictureRequest {
  key: string;
  fileName: string;
  make: () => Promise<MadePicture>;
}

export interface PictureSnapshot {
  picture: Picture | null;
  /** The key whose drawing failed, while nothing newer was drawn. */
  failed: string | null;
}

export class PictureMaker {
  private snapshot: PictureSnapshot = { picture: null, failed: null };
  private request: PictureRequest | null = null;
  private running = false;
  private again = false;
  private stopped = false;
  private readonly listeners = new Set<() => void>();
  private readonly settle: Settle;

  constructor(
    settle?: (run: () => void) => Settle,
    private readonly urls: Pick<typeof URL, 'createObjectURL' | 'revokeObjectURL'> = URL,
  ) {
    const draw = () => void this.draw();
    this.settle = settle ? settle(draw) : new Settle(draw);
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getSnapshot = (): PictureSnapshot => this.snapshot;

  /** What to draw now changed; the first request of a page draws at once. */
  ask(request: PictureRequest, now = false): void {
    this.stopped = false;
    this.request = request;
    if (now) this.settle.runNow();
    else this.settle.changed();
  }

  /** The page went away: nothing more is drawn and the last address is released. */
  stop(): void {
    this.stopped = true;
    this.settle.cancel();
    const shown = this.snapshot.picture;
    this.snapshot = { picture: null, failed: null };
    if (shown) this.urls.revokeObjectURL(shown.url);
  }

  private async draw(): Promise<void> {
    const request = this.request;
    if (!request || this.stopped) return;
    if (this.running) {
      this.again = true;
      return;
    }
    this.running = true;
    try {
      const { blob, preview } = await request.make();
      if (!this.stopped) this.show({ url: this.urls.createObjectURL(preview ?? blob), blob, fileName: request.fileName, key: request.key }, null);
    } catch {
      if (!this.stopped) this.show(null, request.key);
    } finally {
      this.running = false;
      if (this.again && !this.stopped) {
        this.again = false;
        this.settle.changed();
      }
    }
  }

  private show(picture: Picture | null, failed: string | null): void {
    const before = this.snapshot.picture;
    this.snapshot = { picture, failed };
    for (const l of [...this.listeners]) l();
    if (before) this.urls.revokeObjectURL(before.url);
  }
}
