import { describe, expect, it } from 'vitest';
import { checkDigitFor, checkDigitOk } from '../../session/records/checkDigit';
import { validCode } from './validCode';

describe('check digits', () => {
  it.each([
    // EAN-13: weights 1, 3, 1, 3, … from the left
    ['779000100001', 9],
    ['400638133393', 1],
    ['590123412345', 7],
    ['779000100010', 1],
    // UPC-A as its 11 data digits and as its EAN-13 body
    ['01234567890', 5],
    ['001234567890', 5],
    ['03600029145', 2],
    // EAN-8: weights 3, 1, 3, … from the left
    ['9638507', 4],
    ['5512345', 7],
    ['0000000', 0],
  ])('%s takes %i', (body, digit) => {
    expect(checkDigitFor(body)).toBe(digit);
  });

  it.each([
    ['7790001000019', true],
    ['7790001000011', false],
    ['96385074', true],
    ['96385075', false],
    ['012345678905', true],
    ['7', false],
    ['', false],
    ['77900010000a9', false],
  ])('checkDigitOk(%j) is %s', (digits, ok) => {
    expect(checkDigitOk(digits)).toBe(ok);
  });
});

describe('validCode', () => {
  it.each([
    ['7790001000019', true],
    ['7790001000011', false], // EAN-13 check digit fails
    [' 7790001000019 ', true], // trimmed first
    ['012345678905', true], // UPC-A, checked as 0012345678905
    ['012345678900', false],
    ['96385074', true], // EAN-8
    ['96385070', false],
    ['AB-12', true],
    ['A1', false], // too short
    ['ABCD', true],
    ['CODE 39.$/+%', true],
    ['a'.repeat(40), true],
    ['a'.repeat(41), false],
    ['ÁRBOL', false], // letters are the plain Latin ones
    ['AB_12', false],
    ['1234567', true], // 7 digits: not a retail length, so only the character rule applies
    ['123456789012345', true],
    ['', false],
  ])('validCode(%j) is %s', (text, valid) => {
    expect(validCode(text)).toBe(valid);
  });
});
