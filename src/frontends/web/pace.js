// The pace of the pictures: each is due one refresh of the mode after the one before, on a clock
// of the page's own, and is shown at the first animation frame at or after its time. Where the
// display is slower than the mode, a picture whose successor is already due is not shown, so that
// the pictures keep the mode's time whatever the display's rate.

// How early an animation frame may come for a picture and still show it (the display's jitter).
const kJitterMilliseconds = 1;

export class FrameClock {
  constructor() {
    this.due = null;  // when the last picture was due, or null after a wait for a key
    this.lastFrame = -Infinity;  // the time of the latest animation frame
  }

  // After a wait for a key or the browser: the next picture starts the clock again.
  restart() { this.due = null; }

  animationFrame() {
    return new Promise((resolve) => requestAnimationFrame((time) => {
      this.lastFrame = time;
      resolve(time);
    }));
  }

  // Resolves when the next picture at `hz` is due, to whether it is to be shown.
  async next(hz) {
    const period = 1000 / hz;
    if (this.due === null) {
      this.due = await this.animationFrame();
      return true;
    }
    this.due += period;
    let time = this.lastFrame;
    while (time < this.due - kJitterMilliseconds) time = await this.animationFrame();
    return time < this.due + period - kJitterMilliseconds;
  }
}
