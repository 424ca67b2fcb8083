// Reads every CSV file of a folder with a real CSV parser set up as a
// spreadsheet would be (";" between cells, UTF-8 with a byte-order mark) and
// prints {"<file name>": [[cell, ...], ...]} as JSON. A malformed file (an
// unclosed quote, rows of different lengths) makes it fail.
// Usage: node read_csv.cjs <folder> <web folder holding node_modules>
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { createRequire } = require('node:module');

const [folder, webDir] = process.argv.slice(2);
const { parse } = createRequire(path.resolve(webDir, 'package.json'))('csv-parse/sync');
const out = {};
for (const name of fs.readdirSync(folder).filter((n) => n.endsWith('.csv')).sort()) {
  out[name] = parse(fs.readFileSync(path.join(folder, name)), { delimiter: ';', bom: true });
}
process.stdout.write(JSON.stringify(out));
