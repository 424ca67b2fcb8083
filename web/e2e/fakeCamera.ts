// Chromium's fake camera: a browser whose camera plays a video file in a loop,
// and the raw video format it reads.
import { chromium, type Browser } from '@playwright/test';
import type { Pixels } from '../src/counter/barcode/decodeImage.ts';
import { browserArgs, chromiumPath } from './browserArgs';

/**
 * A short raw video (4:2:0, grey only) of one frame repeated: what Chromium's fake
 * camera plays in a loop.
 */
export function y4m(frame: Pixels, frames: number): Buffer {
  const { width, height } = frame;
  const luma = Buffer.alloc(width * height);
  for (let i = 0; i < luma.length; i++) {
    const j = i * 4;
    luma[i] = (77 * frame.data[j]! + 150 * frame.data[j + 1]! + 29 * frame.data[j + 2]!) >> 8;
  }
  const chroma = Buffer.alloc((width / 2) * (height / 2) * 2, 128);
  const parts = [Buffer.from(`YUV4MPEG2 W${width} H${height} F10:1 Ip A1:1 C420jpeg\n`)];
  for (let i = 0; i < frames; i++) parts.push(Buffer.from('FRAME\n'), luma, chroma);
  return Buffer.concat(parts);
}

/** Chromium with a fake camera; `grant` answers the permission prompt with yes. */
export function launchWithCamera(video: string, grant: boolean): Promise<Browser> {
  const camera = ['--use-fake-device-for-media-stream', `--use-file-for-fake-video-capture=${video}`];
  if (grant) camera.push('--use-fake-ui-for-media-stream');
  return chromium.launch({ executablePath: chromiumPath, args: [...browserArgs, ...camera], headless: true });
}
