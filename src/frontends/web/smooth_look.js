// The page's smooth look and its SVG: the lines of the page on view stroked by the canvas at its
// own resolution, about one PC pixel wide, and the SVG file the program writes for --svg.
'use strict';

var veltorSmoothLook = (function () {
  const kLineNumbers = 5;  // the ends before rounding, then the colour as 0xRRGGBB

  function colourOf(rgb) { return '#' + rgb.toString(16).padStart(6, '0'); }

  // Strokes the lines of the page on view over the whole canvas, in the order the program's
  // lines come (the first image, then the second image and the axes over it), each run of one
  // colour as one path. False, drawing nothing, where the screen shows no lines: the text
  // screen, or a page written otherwise.
  function draw(context, width, height) {
    const info = Module._malloc(16);
    const at = Module._veltor_shown_lines(info);
    const [count, pageWidth, pageHeight, background] = HEAP32.subarray(info >> 2, (info >> 2) + 4);
    Module._free(info);
    if (count < 0) return false;
    const numbers = new Float64Array(HEAPU8.buffer, at, count * kLineNumbers);
    context.fillStyle = colourOf(background);
    context.fillRect(0, 0, width, height);
    // The centre of page pixel (i, j) at the centre of its block of canvas pixels.
    const sx = width / pageWidth;
    const sy = height / pageHeight;
    context.lineWidth = Math.max(1, (sx + sy) / 2);
    context.lineCap = 'round';
    context.lineJoin = 'round';
    let colour = -1;
    for (let n = 0; n < numbers.length; n += kLineNumbers) {
      if (numbers[n + 4] !== colour) {
        if (colour >= 0) context.stroke();
        colour = numbers[n + 4];
        context.strokeStyle = colourOf(colour);
        context.beginPath();
      }
      context.moveTo((numbers[n] + 0.5) * sx, (numbers[n + 1] + 0.5) * sy);
      context.lineTo((numbers[n + 2] + 0.5) * sx, (numbers[n + 3] + 0.5) * sy);
    }
    if (colour >= 0) context.stroke();
    return true;
  }

  // The SVG of the last picture shown, as --svg writes it for the same keys.
  function svg() {
    const length = Module._malloc(4);
    const at = Module._veltor_svg(length);
    const bytes = HEAPU8.slice(at, at + HEAP32[length >> 2]);
    Module._free(length);
    return new Blob([bytes], { type: 'image/svg+xml' });
  }

  return { draw, svg };
})();
