// What the keys mean, as the table of their meanings gives it (key_meanings.js, which the build
// makes): the keypad's names and tooltips, and the help panel's lists, with the pointer's gestures.

import { kGestures, kIntroKeys, kPageKeys, kProgramKeys } from './key_meanings.js';

// The keypad's rows, by the keys' characters.
const kKeypadRows = ['123456PB', 'ASDFGHOZ', '7890-=UR', 'JKL;\'[MQ', 'C,.V'];

// [key, meaning] of the program's keys, in the keypad's order of rows.
const kKeyMeanings = kKeypadRows.join('').split('').map((key) =>
  [key, kProgramKeys.find(([programKey]) => programKey === key)[1]]);

const [kReturn] = kIntroKeys;
const kReturnMeaning = kReturn[0] + ': ' + kReturn[1];

function list(entries) {
  const dl = document.createElement('dl');
  for (const [term, meaning] of entries) {
    const dt = document.createElement('dt');
    dt.textContent = term;
    const dd = document.createElement('dd');
    dd.textContent = meaning;
    dl.append(dt, dd);
  }
  return dl;
}

// Fills the help panel's lists.
export function fillHelp(panel) {
  panel.querySelector('#help-keys').replaceWith(
    Object.assign(list([...kProgramKeys, ...kIntroKeys]), { id: 'help-keys' }));
  panel.querySelector('#help-page-keys').replaceWith(
    Object.assign(list(kPageKeys), { id: 'help-page-keys' }));
  panel.querySelector('#help-gestures').replaceWith(
    Object.assign(list(kGestures), { id: 'help-gestures' }));
}

// Makes the keypad's buttons: each carries its meaning as its name and tooltip.
export function fillKeypad(keypad) {
  for (const [key, meaning] of kKeyMeanings) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = key;
    button.dataset.code = String(key.charCodeAt(0));
    button.setAttribute('aria-label', key + ': ' + meaning);
    button.title = key + ': ' + meaning;
    keypad.append(button);
  }
  const enter = document.createElement('button');
  enter.type = 'button';
  enter.textContent = 'Return';
  enter.className = 'wide';
  enter.dataset.code = '13';
  enter.setAttribute('aria-label', kReturnMeaning);
  enter.title = kReturnMeaning;
  keypad.append(enter);
}
