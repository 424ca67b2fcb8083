// A short sine beep through the browser's audio. Silence is fine: a device
// without audio (or a browser that refuses it before the first touch) just
// shows the message without sound.

/** The fast counter's volume; the catalog counter's is a little lower. */
export const COUNTER_GAIN = 0.07;

type AudioContextClass = new () => AudioContext;

export function playTone(frequency: number, seconds: number, closeAfterMs: number, volume = COUNTER_GAIN): void {
  try {
    const Context =
      globalThis.AudioContext ?? (globalThis as { webkitAudioContext?: AudioContextClass }).webkitAudioContext;
    if (!Context) return;
    const audio = new Context();
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'sine';
    oscillator.frequency.value = frequency;
    gain.gain.value = volume;
    oscillator.connect(gain);
    gain.connect(audio.destination);
    oscillator.start();
    oscillator.stop(audio.currentTime + seconds);
    // Browsers allow only a few open audio contexts; each beep closes its own.
    setTimeout(() => void audio.close().catch(() => undefined), closeAfterMs);
  } catch {
    // No audio on this device.
  }
}

/** The counter's tones: a short high beep for a product added, a longer low one for a problem. */
export function counterTone(kind: 'ok' | 'err', volume = COUNTER_GAIN): void {
  if (kind === 'ok') playTone(880, 0.08, 400, volume);
  else playTone(220, 0.25, 400, volume);
}
