// A button that copies a text and reads "Copiado" for two seconds after a
// copy that worked; a failed copy leaves it as it was.
import { Check, Copy } from 'lucide';
import { useEffect, useState } from 'react';
import { Button, type ButtonVariant } from '../../session/ui/Button';
import { copyText } from './share';

const SHOWN_MS = 2000;

export function CopyButton({ text, label = 'Copiar', variant = 'ghost' }: { text: string; label?: string; variant?: ButtonVariant }) {
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), SHOWN_MS);
    return () => clearTimeout(timer);
  }, [copied]);
  const shown = copied ? 'Copiado' : label;
  return (
    <Button
      variant={variant}
      size="small"
      icon={copied ? Check : Copy}
      onClick={() => void copyText(text).then((ok) => ok && setCopied(true))}
    >
      {shown}
    </Button>
  );
}
