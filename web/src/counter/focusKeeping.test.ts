import { describe, expect, it } from 'vitest';
import { keyBelongsToScanBox, type KeyPress } from './focusKeeping';

const body = { tagName: 'BODY' } as unknown as EventTarget;
const el = (tagName: string, more: { type?: string; isContentEditable?: boolean } = {}) =>
  ({ tagName, ...more }) as unknown as EventTarget;
const press = (key: string, more: Partial<KeyPress> = {}): KeyPress => ({
  key,
  ctrlKey: false,
  altKey: false,
  metaKey: false,
  target: body,
  ...more,
});

describe('keyBelongsToScanBox', () => {
  it.each<[string, KeyPress, boolean]>([
    ['a digit on the page', press('7'), true],
    ['a letter on the page', press('a'), true],
    ['an accented letter', press('é'), true],
    ['a space', press(' '), true],
    ['Enter', press('Enter'), true],
    ['nothing focused', press('7', { target: null }), true],
    ['a focused card', press('7', { target: el('DIV') }), true],
    ['a digit on a payment button', press('7', { target: el('BUTTON') }), true],
    ['a digit on a link', press('7', { target: el('A') }), true],
    ['a digit on a check box', press('7', { target: el('INPUT', { type: 'checkbox' }) }), true],
    ['Enter on a button: a person presses it', press('Enter', { target: el('BUTTON') }), false],
    ['Space on a button: a person presses it', press(' ', { target: el('BUTTON') }), false],
    ['Enter on the help block’s summary', press('Enter', { target: el('SUMMARY') }), false],
    ['Space on a check box', press(' ', { target: el('INPUT', { type: 'checkbox' }) }), false],
    ['Ctrl+C', press('c', { ctrlKey: true }), false],
    ['Alt+1', press('1', { altKey: true }), false],
    ['Meta+R', press('r', { metaKey: true }), false],
    ['Shift alone', press('Shift'), false],
    ['an arrow', press('ArrowDown'), false],
    ['Tab', press('Tab'), false],
    ['Escape', press('Escape'), false],
    ['typing in another field', press('7', { target: el('INPUT') }), false],
    ['typing in a number field', press('7', { target: el('INPUT', { type: 'number' }) }), false],
    ['in a text area', press('7', { target: el('textarea') }), false],
    ['on a selector', press('a', { target: el('SELECT') }), false],
    ['in editable content', press('a', { target: el('DIV', { isContentEditable: true }) }), false],
  ])('%s: %s', (_name, keyPress, belongs) => {
    expect(keyBelongsToScanBox(keyPress)).toBe(belongs);
  });
});
