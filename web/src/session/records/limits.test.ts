import { describe, expect, it } from 'vitest';
import { barcodeError, normalBarcode, NUMBER_RULES, numberError, TEXT_RULES, textError } from './limits';

describe('textError', () => {
  it.each<[keyof typeof TEXT_RULES, string, string]>([
    ['name', '', 'Ingresá el nombre'],
    ['name', 'Yerba Mate 1 kg', ''],
    ['name', 'x'.repeat(80), ''],
    ['name', 'x'.repeat(81), 'El nombre es muy largo: hasta 80 caracteres'],
    ['name', '🍞'.repeat(80), ''], // an emoji is one character, not two
    ['name', 'x'.repeat(10_000), 'El nombre es muy largo: hasta 80 caracteres'],
    ['category', '', ''],
    ['category', 'c'.repeat(41), 'La categoría es muy larga: hasta 40 caracteres'],
    ['brand', 'b'.repeat(61), 'La marca es muy larga: hasta 60 caracteres'],
    ['supplier', 'Distribuidora Norte', ''],
    ['supplier', 's'.repeat(61), 'El proveedor es muy largo: hasta 60 caracteres'],
    ['note', 'n'.repeat(200), ''],
    ['note', 'n'.repeat(201), 'La nota es muy larga: hasta 200 caracteres'],
    ['description', 'd'.repeat(61), 'La descripción es muy larga: hasta 60 caracteres'],
    ['internalCode', 'K0001', ''],
    ['internalCode', 'PAN-1.2', ''],
    ['internalCode', 'K 01', 'El código interno lleva solo letras, números, puntos o guiones'],
    ['internalCode', 'K'.repeat(21), 'El código interno es muy largo: hasta 20 caracteres'],
    ['link', 'https://fotos.example/p.jpg', ''],
    ['link', 'data:image/jpeg;base64,/9j/4AAQ+/=', ''],
    ['link', 'javascript:alert(1)', 'El link de la foto tiene que empezar con https:// (o subí una imagen)'],
    ['link', 'foto.jpg', 'El link de la foto tiene que empezar con https:// (o subí una imagen)'],
  ])('%s %#', (rule, text, message) => {
    expect(textError(TEXT_RULES[rule], text)).toBe(message);
  });
});

describe('barcodes', () => {
  it.each([
    ['779 0001 000019', '7790001000019'],
    [' 7790001000019\t', '7790001000019'],
    ['K0001', 'K0001'],
  ])('normalBarcode(%j) is %j', (typed, stored) => {
    expect(normalBarcode(typed)).toBe(stored);
  });

  it.each<[string, string, string, string]>([
    ['7790001000019', '', '', ''],
    ['1', '', '', ''],
    ['', '', '', 'Ingresá el código de barras o generá un código interno'],
    ['77900A1000019', '', '', 'El código de barras lleva solo números (sin letras ni signos)'],
    ['779-0001', '', '', 'El código de barras lleva solo números (sin letras ni signos)'],
    ['1'.repeat(21), '', '', 'El código de barras es muy largo: hasta 20 números'],
    ['K0001', 'K0001', '', ''], // the generated internal code in both fields
    ['k0001', 'K0001', '', ''],
    ['K0002', 'K0001', '', 'El código de barras lleva solo números (sin letras ni signos)'],
    ['ABC-12', '', 'ABC-12', ''], // an older product keeps the code it had
  ])('barcodeError(%j, internal %j, kept %j)', (barcode, internal, kept, message) => {
    expect(barcodeError(barcode, internal, kept)).toBe(message);
  });
});

describe('numberError', () => {
  it.each<[keyof typeof NUMBER_RULES, number, string]>([
    ['price', 1500, ''],
    ['price', 0.5, ''],
    ['price', 0, 'Ingresá un precio mayor que 0'],
    ['price', -1, 'El precio no puede ser negativo'],
    ['price', 99_999_999, ''],
    ['price', 99_999_999_999, 'El precio no puede pasar de $ 99.999.999'],
    ['price', Number.NaN, 'Ingresá un precio mayor que 0'],
    ['cost', 0, ''],
    ['cost', -0.01, 'El costo no puede ser negativo'],
    ['cost', 1e9, 'El costo no puede pasar de $ 99.999.999'],
    ['stock', 0, ''],
    ['stock', 2.5, ''],
    ['stock', 0.125, ''],
    ['stock', 0.1 + 0.2, ''],
    ['stock', 0.1234, 'El stock lleva hasta 3 decimales'],
    ['stock', -5, 'El stock no puede ser negativo'],
    ['stock', 1_000_000, 'El stock no puede pasar de 999.999'],
    ['minStock', -1, 'El stock mínimo no puede ser negativo'],
    ['lineQty', 0.5, ''],
    ['lineQty', 0, 'La cantidad tiene que ser mayor que 0'],
    ['lineQty', -2, 'La cantidad tiene que ser mayor que 0'],
    ['lineQty', 10_000, 'La cantidad no puede pasar de 9.999'],
    ['wholeQty', 12, ''],
    ['wholeQty', 0, 'Ingresá una cantidad válida'],
    ['wholeQty', 1.5, 'Ingresá una cantidad entera'],
    ['fractionQty', 1.5, ''],
    ['fractionQty', 1_000_000, 'La cantidad no puede pasar de 999.999'],
  ])('%s %s', (rule, n, message) => {
    expect(numberError(NUMBER_RULES[rule], n)).toBe(message.replace('$ ', '$\u00a0'));
  });
});
