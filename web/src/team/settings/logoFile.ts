// The shop's logo from a picture file: a file that is not a picture, or is too
// large to read on a phone, is refused with a message; a readable one is
// shrunk to at most 192 pixels on its longer side and stored as a JPEG.
import { readPhotoFile } from '../../catalog/photo';

export const LOGO_SIDE = 192;
/** Bigger files are refused before they are decoded (a phone's camera photo is well under this). */
export const LOGO_MAX_BYTES = 15 * 1024 * 1024;
const PICTURE_TYPES = ['image/png', 'image/jpeg', 'image/webp', 'image/gif', 'image/bmp'];

/** Why a file cannot be a logo; "" when it may be read. */
export function logoFileProblem(file: { type: string; size: number }): string {
  if (!PICTURE_TYPES.includes(file.type)) return 'Ese archivo no es una imagen. Elegí una foto o un dibujo en JPG, PNG o WebP.';
  if (file.size > LOGO_MAX_BYTES) return 'La imagen es muy pesada (más de 15 MB). Elegí una más chica.';
  if (file.size === 0) return 'Ese archivo está vacío.';
  return '';
}

export interface LogoResult {
  logo?: string;
  error?: string;
}

/** The logo as it is stored, or the message to show. */
export async function readLogo(file: File, read: (f: Blob, side: number) => Promise<string> = readPhotoFile): Promise<LogoResult> {
  const problem = logoFileProblem(file);
  if (problem) return { error: problem };
  try {
    return { logo: await read(file, LOGO_SIDE) };
  } catch {
    return { error: 'No se pudo leer esa imagen. Probá con otra foto en JPG o PNG.' };
  }
}
