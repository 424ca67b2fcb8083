// Reading codes from the live camera. Two loops look at the video: the
// browser's detector (fast, where it exists) and the own decoder on a reduced
// frame. Both feed one confirmation rule, so a code is delivered once, after two
// agreeing sightings, and reading stops there; the camera stays open until stop().
// A frame showing two codes offers neither.
import { confirmRule } from './confirmRule';
import { frameCode, onlyCode } from './frameCode';
import { nativeDetector } from './nativeDetector';

export interface LiveReader {
  /** The camera can light its torch. */
  hasTorch: boolean;
  setTorch(on: boolean): Promise<void>;
  stop(): void;
}

const NATIVE_EVERY_MS = 170;
const OWN_EVERY_MS = 260;
const OWN_FRAME_MAX_SIDE = 960;
const HAVE_CURRENT_DATA = 2;

type TorchCapabilities = MediaTrackCapabilities & { torch?: boolean };

/**
 * Opens the back camera on the video element and calls onCode with the first
 * confirmed code. Throws when the camera cannot be opened (no permission, no
 * camera); the caller offers another way.
 */
export async function startLiveReader(video: HTMLVideoElement, onCode: (code: string) => void): Promise<LiveReader> {
  const stream = await navigator.mediaDevices.getUserMedia({
    audio: false,
    video: { facingMode: { ideal: 'environment' }, width: { ideal: 1280 }, height: { ideal: 720 } },
  });
  video.setAttribute('playsinline', '');
  video.playsInline = true;
  video.muted = true;
  video.srcObject = stream;
  video.play().catch(() => undefined); // autoplay refusals still show the first frame later

  const timers: ReturnType<typeof setInterval>[] = [];
  const endLoops = () => {
    for (const timer of timers) clearInterval(timer);
    timers.length = 0;
  };
  const offer = confirmRule((code) => {
    endLoops();
    onCode(code);
  });

  const detector = await nativeDetector();
  if (detector) {
    timers.push(
      setInterval(() => {
        if (video.readyState < HAVE_CURRENT_DATA) return;
        detector.detect(video).then(
          (found) => offer(onlyCode(found.map((b) => b.rawValue))),
          () => undefined,
        );
      }, NATIVE_EVERY_MS),
    );
  }

  const canvas = document.createElement('canvas');
  timers.push(
    setInterval(() => {
      if (video.readyState < HAVE_CURRENT_DATA || !video.videoWidth) return;
      try {
        const frame = currentFrame(video, canvas);
        if (frame) offer(frameCode(frame));
      } catch {
        // A frame that cannot be read is skipped.
      }
    }, OWN_EVERY_MS),
  );

  const track = stream.getVideoTracks()[0];
  const capabilities = (track?.getCapabilities?.() ?? {}) as TorchCapabilities;
  return {
    hasTorch: capabilities.torch === true,
    async setTorch(on) {
      try {
        await track?.applyConstraints({ advanced: [{ torch: on } as MediaTrackConstraintSet] });
      } catch {
        // A camera that refuses just stays as it is.
      }
    },
    stop() {
      endLoops();
      for (const t of stream.getTracks()) t.stop();
      video.srcObject = null;
    },
  };
}

/** The current video frame, its longer side reduced to at most 960 pixels. */
function currentFrame(video: HTMLVideoElement, canvas: HTMLCanvasElement): ImageData | null {
  const scale = Math.min(1, OWN_FRAME_MAX_SIDE / Math.max(video.videoWidth, video.videoHeight));
  const width = Math.max(1, Math.round(video.videoWidth * scale));
  const height = Math.max(1, Math.round(video.videoHeight * scale));
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) return null;
  context.drawImage(video, 0, 0, width, height);
  return context.getImageData(0, 0, width, height);
}
