// Renders logo.svg into a Windows icon file holding several sizes (PNG images,
// which Windows reads from Vista on): the program's icon and "logo.ico".
//   node scripts/logo-ico.mjs <output.ico>
import { readFileSync, writeFileSync } from 'node:fs';
import { Resvg } from '@resvg/resvg-js';

const sizes = [16, 20, 24, 32, 40, 48, 64, 96, 128, 256];
const out = process.argv[2];
if (!out) {
  console.error('uso: node scripts/logo-ico.mjs <salida.ico>');
  process.exit(2);
}
const svg = readFileSync(new URL('../logo.svg', import.meta.url));
const images = sizes.map((size) => new Resvg(svg, { fitTo: { mode: 'width', value: size } }).render().asPng());

const header = Buffer.alloc(6 + 16 * sizes.length);
header.writeUInt16LE(0, 0); // reserved
header.writeUInt16LE(1, 2); // 1 = icon
header.writeUInt16LE(sizes.length, 4);
let offset = header.length;
sizes.forEach((size, i) => {
  const entry = 6 + 16 * i;
  header.writeUInt8(size >= 256 ? 0 : size, entry); // 0 stands for 256
  header.writeUInt8(size >= 256 ? 0 : size, entry + 1);
  header.writeUInt8(0, entry + 2); // no palette
  header.writeUInt8(0, entry + 3);
  header.writeUInt16LE(1, entry + 4); // colour planes
  header.writeUInt16LE(32, entry + 6); // bits per pixel
  header.writeUInt32LE(images[i].length, entry + 8);
  header.writeUInt32LE(offset, entry + 12);
  offset += images[i].length;
});
writeFileSync(out, Buffer.concat([header, ...images]));
