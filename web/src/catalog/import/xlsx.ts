// The spreadsheet reader's own script (xlsx.js): imported only on demand, so
// the build puts it, and the reader it brings, apart from the application.
export { readSheet } from 'read-excel-file/browser';
