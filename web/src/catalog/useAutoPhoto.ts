// Looks up a picture once for a product shown without one: the finding (an
// address, or none) is recorded so the lookup is not repeated; a failure
// records nothing, so the next showing tries again.
import { useEffect } from 'react';
import type { Product, WithId } from '../session/records/types';
import { useSession } from '../session/SessionContext';
import { lookupPhoto } from './photo';

export function useAutoPhoto(product: Pick<WithId<Product>, 'id' | 'barcode' | 'image' | 'imageTried'> | null): void {
  const { act } = useSession();
  const id = product?.id ?? '';
  const barcode = product?.barcode ?? '';
  const wanted = !!product && product.image === '' && !product.imageTried;
  useEffect(() => {
    if (!wanted) return;
    let current = true;
    lookupPhoto(barcode.trim()).then(
      (found) => {
        if (current) act.setProductImage(id, found);
      },
      () => {},
    );
    return () => {
      current = false;
    };
  }, [act, id, barcode, wanted]);
}
