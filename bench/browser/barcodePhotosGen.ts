// Node side of the photo bench: the test photo sets drawn as PNG files.
import { PNG } from 'pngjs';
import { photoSets } from '../../web/src/counter/barcode/testPhotoSets.ts';
import { shootScene } from '../../web/src/counter/barcode/testScenes.ts';

export async function drawSets(): Promise<{ name: string; photos: { png: string; expected: string | null }[] }[]> {
  const sets = [];
  for (const set of photoSets()) {
    const photos = [];
    for (const photo of set.photos) {
      const image = await shootScene(photo.scene);
      const out = new PNG({ width: image.width, height: image.height });
      out.data = Buffer.from(Uint8Array.from(image.data));
      photos.push({ png: PNG.sync.write(out).toString('base64'), expected: photo.expected });
    }
    sets.push({ name: set.name, photos });
  }
  return sets;
}
