// The pointer on the picture: drags turn, the wheel and a pinch zoom, a tap at the intro starts,
// a tap during a replay stops it. `session` is the page's: { program(), state(), wake() }.

const kPinchNotch = 0.1;  // of the picture's width, per zoom step
const kWheelNotch = 100;  // pixels of wheel travel per notch

export function attachPointer(canvas, session) {
  const pointers = new Map();
  let pinchDistance = 0;
  let wheelTravel = 0;

  const live = () => {
    const program = session.program();
    return program && !['ended', 'error', 'loading'].includes(session.state()) ? program : null;
  };

  function local(event) {
    const box = canvas.getBoundingClientRect();
    return [event.clientX - box.left, event.clientY - box.top];
  }

  function pinchSpan() {
    const [a, b] = [...pointers.values()];
    return Math.hypot(a[0] - b[0], a[1] - b[1]);
  }

  canvas.addEventListener('pointerdown', (event) => {
    canvas.focus({ preventScroll: true });
    const program = live();
    if (!program) return;
    if (program.replaying()) {
      program.stopReplay();
      return;
    }
    if (session.state() === 'intro') {
      session.typeKey(13, 0);
      return;
    }
    canvas.setPointerCapture(event.pointerId);
    pointers.set(event.pointerId, local(event));
    if (pointers.size === 2) {
      program.pointerRelease();
      pinchDistance = pinchSpan();
      return;
    }
    if (pointers.size > 2) return;
    const [x, y] = local(event);
    const box = canvas.getBoundingClientRect();
    program.pointerPress(x, y, event.shiftKey || event.button === 2, box.width, box.height);
  });

  canvas.addEventListener('pointermove', (event) => {
    const program = live();
    if (!program || !pointers.has(event.pointerId)) return;
    pointers.set(event.pointerId, local(event));
    if (pointers.size === 2) {
      const step = canvas.getBoundingClientRect().width * kPinchNotch;
      const notches = Math.trunc((pinchSpan() - pinchDistance) / step);
      if (notches !== 0) {
        pinchDistance += notches * step;
        program.wheel(notches);
        session.wake();
      }
      return;
    }
    if (pointers.size !== 1) return;
    const [x, y] = local(event);
    program.pointerMove(x, y);
    session.wake();
  });

  function pointerUp(event) {
    if (!pointers.delete(event.pointerId)) return;
    const program = live();
    if (pointers.size === 0 && program) program.pointerRelease();
  }
  canvas.addEventListener('pointerup', pointerUp);
  canvas.addEventListener('pointercancel', pointerUp);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  canvas.addEventListener('wheel', (event) => {
    event.preventDefault();
    const program = live();
    if (!program) return;
    const scale = event.deltaMode === 1 ? 40 : event.deltaMode === 2 ? 800 : 1;
    wheelTravel += event.deltaY * scale;
    // Towards the screen is a negative deltaY.
    const notches = Math.trunc(-wheelTravel / kWheelNotch);
    if (notches === 0) return;
    wheelTravel += notches * kWheelNotch;
    program.wheel(notches);
    session.wake();
  }, { passive: false });
}
