// The page's smooth look: the lines of the page on view stroked by the canvas at its own
// resolution, about one PC pixel wide, instead of the PC's pixels; chosen by ?look=smooth, which
// the link keeps, and by the Smooth button. Loaded when the look is first wanted.
import { kLineNumbers } from './contract.js';

function colourOf(rgb) { return '#' + rgb.toString(16).padStart(6, '0'); }

// Strokes `lines` (the program's shownLines()) over the whole canvas in the order they come (the
// first image, then the second image and the axes over it): each run of one colour as one path,
// and a line whose ends differ in colour (shaded by depth) alone, blended along it.
export function strokeLines(context, width, height, { numbers, width: pageWidth, height: pageHeight,
  background }) {
  context.fillStyle = colourOf(background);
  context.fillRect(0, 0, width, height);
  // The centre of page pixel (i, j) at the centre of its block of canvas pixels.
  const sx = width / pageWidth;
  const sy = height / pageHeight;
  context.lineWidth = Math.max(1, (sx + sy) / 2);
  context.lineCap = 'square';
  context.lineJoin = 'round';
  let colour = -1;
  for (let n = 0; n < numbers.length; n += kLineNumbers) {
    const [ax, ay] = [(numbers[n] + 0.5) * sx, (numbers[n + 1] + 0.5) * sy];
    const [bx, by] = [(numbers[n + 2] + 0.5) * sx, (numbers[n + 3] + 0.5) * sy];
    const [from, to] = [numbers[n + 4], numbers[n + 5]];
    // A gradient between one point and itself paints nothing: such a line takes its last colour.
    if (from !== to && (ax !== bx || ay !== by)) {
      if (colour >= 0) context.stroke();
      colour = -1;
      const blend = context.createLinearGradient(ax, ay, bx, by);
      blend.addColorStop(0, colourOf(from));
      blend.addColorStop(1, colourOf(to));
      context.strokeStyle = blend;
      context.beginPath();
      context.moveTo(ax, ay);
      context.lineTo(bx, by);
      context.stroke();
      continue;
    }
    if (to !== colour) {
      if (colour >= 0) context.stroke();
      colour = to;
      context.strokeStyle = colourOf(colour);
      context.beginPath();
    }
    context.moveTo(ax, ay);
    context.lineTo(bx, by);
  }
  if (colour >= 0) context.stroke();
}
