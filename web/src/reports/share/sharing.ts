// Getting a report to the shop's WhatsApp group. The share sheet and the
// clipboard exist only on secure pages (https or the PC's own localhost); a
// phone opens the PC's address over plain http, so each way here has one that
// works there: a download of the picture, the older copy command, and a
// WhatsApp link that carries the text.
import { WHATSAPP_BASE } from '../../money/whatsapp';

export type ShareOutcome = 'shared' | 'cancelled' | 'downloaded';

interface ShareNavigator {
  canShare?: (data: ShareData) => boolean;
  share?: (data: ShareData) => Promise<void>;
}

/** Opens the share sheet with the picture and the text; where it cannot, downloads the picture. */
export async function sharePicture(blob: Blob, fileName: string, text: string, nav: ShareNavigator = navigator): Promise<ShareOutcome> {
  const file = new File([blob], fileName, { type: 'image/jpeg' });
  const data: ShareData = { files: [file], text };
  if (nav.share && nav.canShare?.(data)) {
    try {
      await nav.share(data);
      return 'shared';
    } catch (err) {
      if ((err as { name?: unknown } | null)?.name === 'AbortError') return 'cancelled';
    }
  }
  downloadBlob(blob, fileName);
  return 'downloaded';
}

/** Saves the picture under its name through a temporary link; its address is released 4 seconds later. */
export function downloadBlob(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.rel = 'noopener';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 4000);
}

/** Writes the text to the clipboard; false when the browser refuses. */
export async function copyText(text: string): Promise<boolean> {
  if (window.isSecureContext && navigator.clipboard?.writeText) {
    try {
      await navigator.clipboard.writeText(text);
      return true;
    } catch {
      // Refused (no permission): the copy command may still work.
    }
  }
  return copyBySelection(text);
}

// The copy command of the page: it copies what is selected, so the text goes
// into a hidden field, selected, for the moment of the copy.
function copyBySelection(text: string): boolean {
  const before = document.activeElement as HTMLElement | null;
  const area = document.createElement('textarea');
  area.value = text;
  area.setAttribute('readonly', '');
  area.setAttribute('aria-hidden', 'true');
  // Out of sight, and 16 px so that a phone does not zoom in on it.
  Object.assign(area.style, { position: 'fixed', top: '0', left: '0', width: '1px', height: '1px', opacity: '0', fontSize: '16px' });
  document.body.appendChild(area);
  let copied = false;
  try {
    area.focus({ preventScroll: true });
    area.select();
    area.setSelectionRange(0, text.length);
    copied = document.execCommand('copy');
  } catch {
    copied = false;
  } finally {
    area.remove();
    before?.focus?.({ preventScroll: true });
  }
  return copied;
}

/** A WhatsApp link that opens the app with the text written, to be sent to a chat the person picks. */
export function whatsappTextLink(text: string): string {
  return `${WHATSAPP_BASE}/?text=${encodeURIComponent(text)}`;
}
