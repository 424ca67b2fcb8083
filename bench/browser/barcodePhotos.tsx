// Page side of the photo bench: the application's photo reader, timed photo by photo.
import { readPhoto } from '../../web/src/counter/barcode/photoReader';

interface Photo {
  png: string;
  expected: string | null;
}

declare global {
  interface Window {
    runPhotoBench(photos: Photo[]): Promise<{ ms: number; right: boolean; wrong: boolean }[]>;
  }
}

window.runPhotoBench = async (photos) => {
  const results = [];
  for (const { png, expected } of photos) {
    const file = new File([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], 'foto.png', { type: 'image/png' });
    const start = performance.now();
    const code = await readPhoto(file);
    results.push({ ms: performance.now() - start, right: code === expected, wrong: code !== null && code !== expected });
  }
  return results;
};
