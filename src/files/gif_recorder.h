// Animated GIF recording: every picture handed in becomes one frame, stored as the smallest
// rectangle that holds what changed since the frame before, in as few colour numbers as it
// needs, written through a temporary file beside the target that is renamed over it when the
// recording is finished.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/gif_lzw.h"
#include "files/output_file.h"
#include "pc/picture.h"

// The frame delays: a fixed number of centiseconds, or the period of a refresh rate, which
// rarely is a whole number of centiseconds. Web browsers show a frame of less than 2 centiseconds
// for 10, so by default the pictures due within the same 2 centiseconds (counted from the first)
// are one frame, the last of them shown, and every frame lasts a whole number of those 2
// centiseconds, in step with the monitor. Every picture may keep a frame of its own instead: at
// 70 Hz frames of 1 or 2 centiseconds, in the proportion that keeps the recording in step.
class GifPace {
 public:
  // Each picture lasts one refresh of the emulated monitor in the mode it was shown in.
  static GifPace OfMonitor(bool everyPicture = false) { return GifPace(0, 0, everyPicture); }
  // Each picture lasts one refresh of a display of this rate (in Hz), whatever the mode.
  static GifPace OfRefreshRate(double hz, bool everyPicture = false) {
    return GifPace(hz, 0, everyPicture);
  }
  // Each picture is a frame of this many centiseconds.
  static GifPace OfFixedDelay(int centiseconds) { return GifPace(0, centiseconds, true); }

  // The delay of the next picture's frame, the picture shown on a monitor refreshing `monitorHz`
  // times a second; 0 when a later picture takes the frame's place. Never less than 1
  // centisecond, nor than 2 where pictures are merged.
  int NextDelay(double monitorHz);
  // The delay of a frame for the last picture when NextDelay left it out, so that a recording
  // ends with the last picture shown; 0 when no picture was left out at the end.
  int FinalDelay() const { return pending_ ? kMergedCentiseconds : 0; }

 private:
  static constexpr int kMergedCentiseconds = 2;

  GifPace(double hz, int centiseconds, bool everyPicture)
      : hz_(hz), centiseconds_(centiseconds), everyPicture_(everyPicture) {}
  double hz_;
  int centiseconds_;
  bool everyPicture_;
  // The pictures so far at the rate of the latest, and when the first of them began
  // (centiseconds).
  double rate_ = 0;
  long framesAtRate_ = 0;
  double rateStart_ = 0;
  // Whether the latest picture was left out for a later one.
  bool pending_ = false;
};

class GifRecorder {
 public:
  // The largest picture a frame can have, in pixels; the buffers are reserved for it.
  static constexpr int kMaxWidth = 1280;  // the binocular pair side by side
  static constexpr int kMaxHeight = 480;

  GifRecorder(std::string path, GifPace pace);
  ~GifRecorder();
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  // Creates the temporary file. Returns false with one line in `error` when it cannot.
  bool Open(std::string& error);
  // Writes into `stream` (a memory stream, say) instead of the path's file; Finish then flushes
  // it and leaves it open.
  void OpenStream(std::FILE* stream);
  // Adds the picture, shown on a monitor refreshing `monitorHz` times a second: the next frame, or
  // none where the pace lets a later picture take its place. The size of the first frame is the
  // size of the GIF; a larger one later is cut to it. After a write has failed, pictures are only
  // counted.
  void AddFrame(const IndexedPicture& picture, double monitorHz);
  // Ends the GIF and renames it to the path. `last` is the picture shown last: the last frame
  // where the pace left that picture out, and the only frame of a recording of no pictures, so
  // that the file is a picture. Returns false with one line in `error` when the file could not
  // be written; then no file is left where a file of its own was written.
  bool Finish(const IndexedPicture& last, double monitorHz, std::string& error);

  // The pictures added so far, and the frames they made.
  long PictureCount() const { return pictures_; }
  long FrameCount() const { return frames_; }
  // The bytes written to the file so far.
  long long BytesWritten() const { return bytes_; }

 private:
  struct Rectangle {
    int left, top, width, height;
  };

  bool Begin(const IndexedPicture& picture);
  // Finds each colour of the picture's palette among the colours the recording knows, adding
  // those it does not know; when there is no room, it keeps only the global ones and the frame
  // draws every pixel.
  void LearnPalette(const IndexedPicture& picture);
  bool SameAsPrevious(const IndexedPicture& picture) const;
  Rectangle ChangedRectangle(const IndexedPicture& picture, int width, int height,
                             bool quick) const;
  // Takes the rectangle's pixels into what the GIF shows, counting the colours it draws and
  // those it keeps, and chooses the frame's colour numbers.
  void TakeRectangle(const IndexedPicture& picture, const Rectangle& area);
  void ChooseColours();
  // Turns the rectangle's pixels into the encoder's choices, in both ways of writing them.
  void ChoosePixels(const Rectangle& area, std::uint8_t transparent);
  // Writes the picture as a frame of `delay` centiseconds, beginning the GIF with it when it is the
  // first.
  void WriteFrame(const IndexedPicture& picture, int delay);
  bool WriteFrameBytes(const IndexedPicture& picture, int delay);
  bool Write(const std::uint8_t* bytes, std::size_t count);

  OutputFile file_;
  GifPace pace_;
  GifLzwEncoder encoder_;
  std::FILE* out_ = nullptr;
  std::string error_;
  bool failed_ = false;
  bool begun_ = false;
  bool streamGiven_ = false;
  long pictures_ = 0;
  long frames_ = 0;
  long long bytes_ = 0;
  int width_ = 0;
  int height_ = 0;
  // The colours the recording has met, at most 64; the first `globalColours_` of them are the
  // GIF's global colour table, of `globalTableSize_` entries.
  static constexpr int kMaxKnownColours = 64;
  std::array<Rgb, kMaxKnownColours> known_{};
  int knownColours_ = 0;
  int globalColours_ = 0;
  int globalTableSize_ = 0;
  // The place in known_ of each colour number of the picture being added, and of the one before.
  std::array<std::uint8_t, 256> knownOf_{};
  std::array<std::uint8_t, 256> previousKnownOf_{};
  // Whether the frame being added draws every pixel: its picture is the first, or the recording
  // started to know its colours anew.
  bool redrawAll_ = true;
  // What the GIF shows after the frames written so far, as places in known_, width_ x height_.
  std::vector<std::uint8_t> shown_;
  // The picture added last: where a picture's bytes are those of the one before, in the same
  // palette, what it shows is what the GIF shows.
  std::vector<std::uint8_t> previous_;
  int previousWidth_ = 0;
  int previousHeight_ = 0;

  // The frame being written: which known colours it draws (at their place) and keeps (at
  // their place + 128), the number each colour is drawn and may be kept as (or kNone), its
  // transparent number (or kNone), code size and own colour table (of 0 entries when it uses
  // the global one).
  static constexpr int kNone = 256;
  std::array<std::uint8_t, 256> seen_{};
  std::array<int, 256> numberOf_{};
  int transparent_ = kNone;
  int codeSize_ = 2;
  int localTableSize_ = 0;
  std::array<Rgb, 256> localTable_{};
  // Its pixels as places in known_, with 128 added for those kept and 64 more for those that
  // the second way of writing keeps in their colour; what each such byte is written as in
  // either way, the two encodings, and the bytes before them.
  std::vector<std::uint8_t> taken_;
  std::array<GifPixelChoice, 256> asItIs_{};
  std::array<GifPixelChoice, 256> asTransparent_{};
  std::vector<std::uint8_t> encoded_;
  std::vector<std::uint8_t> otherEncoded_;
  std::vector<std::uint8_t> frameBytes_;
};
