// A product's picture at a size, or its icon on a grey square when it has none
// or the picture failed to load in this view.
import { useState } from 'react';
import { Icon } from '../session/ui/Icon';
import { productIcon } from './productIcon';

interface PictureProduct {
  image?: string;
  category?: string;
  name?: string;
}

export function ProductPicture({ product, size }: { product: PictureProduct; size: number }) {
  const [failed, setFailed] = useState<ReadonlySet<string>>(new Set());
  const src = product.image ?? '';
  const box = { width: size, height: size };
  if (src !== '' && !failed.has(src)) {
    return (
      <img
        src={src}
        alt=""
        loading="lazy"
        referrerPolicy="no-referrer"
        style={box}
        className="shrink-0 rounded-md bg-white object-contain"
        onError={() => setFailed((prev) => new Set(prev).add(src))}
      />
    );
  }
  const { name, icon } = productIcon(product);
  return (
    <span
      style={box}
      data-icon={name}
      className="inline-flex shrink-0 items-center justify-center rounded-md bg-surface-3 text-fg-muted"
    >
      <Icon icon={icon} size={Math.round(size / 2)} />
    </span>
  );
}
