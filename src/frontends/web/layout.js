// The canvas's size: the monitor's shape, as large as the screen area allows, centred in it, in
// device pixels for its backing store.

// Shows the keypad where `shown`, below the picture or beside it, whichever leaves the larger
// picture, and returns which ('below', 'beside', or '' without a keypad). A picture wider than
// two monitors' shape (the binocular pair side by side) keeps the stage's width: the keypad goes
// below it only where the pair then stays at least 0.9 of the width, else over the picture
// ('over', with the keypad left to its toggle).
export function placeKeypad(stage, keypad, [aspectWidth, aspectHeight], shown) {
  keypad.hidden = !shown;
  if (!shown) {
    stage.className = '';
    return '';
  }
  const [width, height] = [stage.clientWidth, stage.clientHeight];
  // The keys' own extent: the keypad itself stretches to the stage's width or height.
  const first = keypad.firstElementChild.getBoundingClientRect();
  const last = keypad.lastElementChild.getBoundingClientRect();
  const padding = 2 * parseFloat(getComputedStyle(keypad).paddingLeft);
  const [keysWidth, keysHeight] = [last.right - first.left + padding, last.bottom - first.top + padding];
  const fit = (w, h) => Math.max(0, Math.min(w, h * aspectWidth / aspectHeight));
  let place = fit(width - keysWidth, height) >= fit(width, height - keysHeight) ? 'beside' : 'below';
  if (aspectWidth > 2 * aspectHeight) place = fit(width, height - keysHeight) >= 0.9 * width ? 'below' : 'over';
  stage.className = place;
  return place;
}

// Lays the canvas out in `area`; `aspect` is [width, height]. Returns whether its backing store
// changed size (and so was cleared).
export function fitCanvas(canvas, area, [aspectWidth, aspectHeight]) {
  const width = Math.max(1, area.clientWidth);
  const height = Math.max(1, area.clientHeight);
  let cssWidth = width;
  let cssHeight = Math.floor(width * aspectHeight / aspectWidth);
  if (cssHeight > height) {
    cssHeight = height;
    cssWidth = Math.floor(height * aspectWidth / aspectHeight);
  }
  const ratio = window.devicePixelRatio || 1;
  const [deviceWidth, deviceHeight] =
      [Math.max(1, Math.round(cssWidth * ratio)), Math.max(1, Math.round(cssHeight * ratio))];
  // Exactly the backing store's device pixels, which the browser then shows as they are.
  Object.assign(canvas.style, {
    width: deviceWidth / ratio + 'px',
    height: deviceHeight / ratio + 'px',
    left: Math.floor((width - cssWidth) / 2) + 'px',
    top: Math.floor((height - cssHeight) / 2) + 'px',
  });
  if (canvas.width === deviceWidth && canvas.height === deviceHeight) return false;
  canvas.width = deviceWidth;
  canvas.height = deviceHeight;
  return true;
}
