import { describe, expect, it } from 'vitest';
import { isImageData } from '../../session/ui/imageData';
import { LOGO_SIDE, logoFileProblem, readLogo } from './logoFile';

describe('the shop’s logo', () => {
  it.each([
    ['image/png', 1000, ''],
    ['image/jpeg', 15 * 1024 * 1024, ''],
    ['image/svg+xml', 1000, 'Ese archivo no es una imagen. Elegí una foto o un dibujo en JPG, PNG o WebP.'],
    ['application/pdf', 1000, 'Ese archivo no es una imagen. Elegí una foto o un dibujo en JPG, PNG o WebP.'],
    ['image/jpeg', 15 * 1024 * 1024 + 1, 'La imagen es muy pesada (más de 15 MB). Elegí una más chica.'],
    ['image/png', 0, 'Ese archivo está vacío.'],
  ])('a %s file of %i bytes: “%s”', (type, size, problem) => {
    expect(logoFileProblem({ type, size })).toBe(problem);
  });

  it('is read shrunk to 192 px, and an unreadable picture gets a message', async () => {
    const file = new File(['x'], 'logo.png', { type: 'image/png' });
    const sides: number[] = [];
    expect(await readLogo(file, async (_f, side) => (sides.push(side), 'data:image/jpeg;base64,AA=='))).toEqual({
      logo: 'data:image/jpeg;base64,AA==',
    });
    expect(sides).toEqual([LOGO_SIDE]);
    expect(await readLogo(file, () => Promise.reject(new Error('roto')))).toEqual({
      error: 'No se pudo leer esa imagen. Probá con otra foto en JPG o PNG.',
    });
  });

  it.each([
    ['data:image/jpeg;base64,/9j/4AAQ', true],
    ['data:image/png;base64,iVBORw0KGgo=', true],
    ['https://otro.sitio/espia.png', false],
    ['data:image/svg+xml;base64,PHN2Zz4=', false],
    ['data:text/html;base64,PGI+', false],
    ['javascript:alert(1)', false],
    ['data:image/png;base64,iVBO"><script>', false],
    ['', false],
  ])('%s is drawn as image data: %s', (value, shown) => {
    expect(isImageData(value)).toBe(shown);
  });
});
