// The canvas's size: the monitor's shape, as large as the screen area allows, centred in it, in
// device pixels for its backing store.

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
  Object.assign(canvas.style, {
    width: cssWidth + 'px',
    height: cssHeight + 'px',
    left: Math.floor((width - cssWidth) / 2) + 'px',
    top: Math.floor((height - cssHeight) / 2) + 'px',
  });
  const [deviceWidth, deviceHeight] =
      [Math.max(1, Math.round(cssWidth * ratio)), Math.max(1, Math.round(cssHeight * ratio))];
  if (canvas.width === deviceWidth && canvas.height === deviceHeight) return false;
  canvas.width = deviceWidth;
  canvas.height = deviceHeight;
  return true;
}
