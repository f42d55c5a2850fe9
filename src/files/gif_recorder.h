// Animated GIF recording with giflib: every picture handed in becomes one frame, stored as the
// rectangle that changed since the frame before, written through a temporary file beside the
// target that is renamed over it when the recording is finished.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "pc/picture.h"

struct GifFileType;

// The frame delays: a fixed number of centiseconds, or the period of a display refresh rate,
// which rarely is a whole number of centiseconds (70 Hz gives 1 or 2, in the proportion that
// keeps the recording in step with the display).
class GifPace {
 public:
  // The pace of a display that shows a new picture at every refresh of this rate (in Hz).
  static GifPace OfRefreshRate(double hz) { return GifPace(hz, 0); }
  static GifPace OfFixedDelay(int centiseconds) { return GifPace(0, centiseconds); }

  // The delay of the frame with this number, counted from 1; never less than 1 centisecond.
  int DelayOfFrame(long frame) const;

 private:
  GifPace(double hz, int centiseconds) : hz_(hz), centiseconds_(centiseconds) {}
  double hz_;
  int centiseconds_;
};

class GifRecorder {
 public:
  // The largest picture a frame can have, in pixels; the buffers are reserved for it.
  static constexpr int kMaxWidth = 640;
  static constexpr int kMaxHeight = 480;

  GifRecorder(std::string path, GifPace pace);
  ~GifRecorder();
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  // Creates the temporary file. Returns false with one line in `error` when it cannot.
  bool Open(std::string& error);
  // Adds the picture as the next frame. The size of the first picture is the size of the GIF;
  // a larger one later is cut to it. After a write has failed, frames are only counted.
  void AddFrame(const IndexedPicture& picture);
  // Ends the GIF and renames it to the path. A recording without frames gets `fallback` as its
  // only frame, so that the file is a picture. Returns false with one line in `error` when the
  // file could not be written; then no file is left.
  bool Finish(const IndexedPicture& fallback, std::string& error);

  // The frames added so far.
  long FrameCount() const { return frames_; }

 private:
  struct Rectangle {
    int left, top, width, height;
  };

  bool Begin(const IndexedPicture& picture);
  Rectangle ChangedRectangle(const IndexedPicture& picture, int width, int height,
                             bool paletteChanged) const;
  bool WriteFrame(const IndexedPicture& picture);
  bool Fail(int gifError);
  static int WriteBytes(GifFileType* gif, const unsigned char* bytes, int count);

  AtomicFile file_;
  GifPace pace_;
  GifFileType* gif_ = nullptr;
  std::FILE* out_ = nullptr;
  std::string error_;
  bool failed_ = false;
  long frames_ = 0;
  int width_ = 0;
  int height_ = 0;
  // The GIF's global colours, and those the previous frame was shown in.
  std::array<Rgb, 16> globalPalette_{};
  int globalColours_ = 0;
  std::array<Rgb, 16> shownPalette_{};
  int shownColours_ = 0;
  // What the GIF shows after the frames written so far, row by row, width_ x height_.
  std::vector<std::uint8_t> shown_;
};
