// Sharing and copying texts from the page. Over the shop's Wi-Fi a phone opens
// the page by a plain http address, where browsers give no clipboard API: the
// copy then goes through a selected text box, as older pages did.
import { whatsappLink } from '../whatsapp';

/** The system share sheet when there is one; else (or when it fails or is cancelled) a WhatsApp chat to choose. */
export async function shareText(text: string): Promise<void> {
  if (typeof navigator.share === 'function') {
    try {
      await navigator.share({ text });
      return;
    } catch {
      // Cancelled or refused: WhatsApp it is.
    }
  }
  window.open(whatsappLink('', text), '_blank', 'noopener,noreferrer');
}

/** Copies the text; false when the browser refused. */
export async function copyText(text: string): Promise<boolean> {
  if (navigator.clipboard && window.isSecureContext) {
    try {
      await navigator.clipboard.writeText(text);
      return true;
    } catch {
      // Refused (no permission): try the old way.
    }
  }
  const box = document.createElement('textarea');
  box.value = text;
  box.setAttribute('readonly', '');
  box.style.position = 'fixed';
  box.style.opacity = '0';
  document.body.append(box);
  const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  box.select();
  let copied = false;
  try {
    copied = document.execCommand('copy');
  } catch {
    copied = false;
  }
  box.remove();
  before?.focus();
  return copied;
}
