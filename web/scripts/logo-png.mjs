// Renders logo.svg into logo.png (512 x 512), the touch icon. Run after changing the
// svg: npm run logo
import { readFileSync, writeFileSync } from 'node:fs';
import { Resvg } from '@resvg/resvg-js';

const svg = readFileSync(new URL('../logo.svg', import.meta.url));
const png = new Resvg(svg, { fitTo: { mode: 'width', value: 512 } }).render().asPng();
writeFileSync(new URL('../logo.png', import.meta.url), png);
console.log(`logo.png: ${png.length} bytes`);
