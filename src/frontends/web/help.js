// What the keys mean: the keypad's names and tooltips, and the help panel's list, with the
// pointer's gestures.

const kPlanes = ['XW', 'YW', 'ZW', 'XY', 'XZ', 'YZ'];

// [key, meaning], in the keypad's order of rows.
export const kKeyMeanings = [
  ...'123456'.split('').map((key, i) => [key, 'turn about ' + kPlanes[i]]),
  ['P', 'perspective on or off'], ['B', 'binocular pair on or off'],
  ...'ASDFGH'.split('').map((key, i) => [key, 'turn back about ' + kPlanes[i]]),
  ['O', 'axes on or off'], ['Z', 'zoom in'],
  // The planes of the scene's own axes, as the intro names them.
  ...'7890-='.split('').map((key, i) => [key, 'turn about B' + kPlanes[i]]),
  ['U', 'zoom out'], ['R', 'reset'],
  ...'JKL;\'['.split('').map((key, i) => [key, 'turn back about B' + kPlanes[i]]),
  ['M', 'movie'], ['Q', 'quit'],
  ['C', 'slice on or off'], [',', 'slice down in w'], ['.', 'slice up in w'],
  ['V', 'the rest of the object under the slice on or off'],
];

export const kReturnMeaning = 'Return: start (closes the intro)';

const kPageKeys = [
  ['Backspace', 'undo the last key'],
  ['Esc', 'during the movie: stop it, back to the picture before M'],
  ['F1', 'this help'],
];

const kGestures = [
  ['Drag on the picture', 'turn: up and down about XW, across about YW'],
  ['Shift-drag or right-drag', 'up and down about XZ, across about YZ'],
  ['Wheel, or a two-finger pinch', 'zoom in and out'],
  ['Tap at the intro', 'start'],
  ['Tap during a replay', 'stop the replay'],
];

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
    Object.assign(list([...kKeyMeanings, ['Return', 'start (closes the intro)']]), { id: 'help-keys' }));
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
