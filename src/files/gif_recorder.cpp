// The GIF recorder. Each frame keeps what the frames before it left (no disposal), so a frame
// only needs the bounding box of the pixels that differ from the picture the GIF shows so far.
#include "files/gif_recorder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

constexpr int kMaxDelay = 65535;

bool SamePalette(const Rgb* palette, int colours, const std::array<Rgb, 16>& other,
                 int otherColours) {
  return colours == otherColours && std::equal(palette, palette + colours, other.begin());
}

// A colour map that lives on the stack: giflib copies what it is given.
struct ColourMap {
  std::array<GifColorType, 16> colours{};
  ColorMapObject map{};

  ColourMap(const Rgb* palette, int count) {
    for (int i = 0; i < count; ++i) {
      colours[static_cast<std::size_t>(i)] = {palette[i].r, palette[i].g, palette[i].b};
    }
    map.ColorCount = count;
    map.BitsPerPixel = GifBitSize(count);
    map.SortFlag = false;
    map.Colors = colours.data();
  }
};

}  // namespace

int GifPace::DelayOfFrame(long frame) const {
  if (centiseconds_ > 0) return centiseconds_;
  const double period = 100.0 / hz_;
  const long end = std::lround(static_cast<double>(frame) * period);
  const long start = std::lround(static_cast<double>(frame - 1) * period);
  return static_cast<int>(std::clamp(end - start, 1L, static_cast<long>(kMaxDelay)));
}

GifRecorder::GifRecorder(std::string path, GifPace pace)
    : file_(std::move(path)),
      pace_(pace),
      shown_(static_cast<std::size_t>(kMaxWidth * kMaxHeight)) {}

GifRecorder::~GifRecorder() {
  if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

bool GifRecorder::Open(std::string& error) {
  out_ = file_.Open();
  if (out_ == nullptr) {
    error = file_.Error();
    return false;
  }
  return true;
}

int GifRecorder::WriteBytes(GifFileType* gif, const unsigned char* bytes, int count) {
  auto* recorder = static_cast<GifRecorder*>(gif->UserData);
  const std::size_t written =
      std::fwrite(bytes, 1, static_cast<std::size_t>(count), recorder->out_);
  if (written != static_cast<std::size_t>(count) && recorder->error_.empty()) {
    recorder->error_ = "cannot write " + recorder->file_.Target() + ": " + std::strerror(errno);
  }
  return static_cast<int>(written);
}

bool GifRecorder::Fail(int gifError) {
  failed_ = true;
  if (error_.empty()) {
    const char* reason = GifErrorString(gifError);
    error_ = "cannot write " + file_.Target() + ": " +
             (reason != nullptr ? reason : "the GIF encoder failed");
  }
  return false;
}

bool GifRecorder::Begin(const IndexedPicture& picture) {
  int error = 0;
  gif_ = EGifOpen(this, WriteBytes, &error);
  if (gif_ == nullptr) return Fail(error);
  EGifSetGifVersion(gif_, true);
  width_ = std::min(picture.width, kMaxWidth);
  height_ = std::min(picture.height, kMaxHeight);
  globalColours_ = picture.colours;
  std::copy(picture.palette, picture.palette + picture.colours, globalPalette_.begin());
  const ColourMap colours(picture.palette, picture.colours);
  if (EGifPutScreenDesc(gif_, width_, height_, 8, 0, &colours.map) == GIF_ERROR) {
    return Fail(gif_->Error);
  }
  // Play forever.
  const GifByteType loop[3] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 3, loop) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
    return Fail(gif_->Error);
  }
  return true;
}

GifRecorder::Rectangle GifRecorder::ChangedRectangle(const IndexedPicture& picture, int width,
                                                     int height, bool redrawAll) const {
  if (redrawAll) return {0, 0, width, height};
  int top = height, bottom = -1, left = width, right = -1;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* now = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.width;
    const std::uint8_t* before = shown_.data() + static_cast<std::ptrdiff_t>(y) * width_;
    if (std::memcmp(now, before, static_cast<std::size_t>(width)) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    int first = 0;
    while (now[first] == before[first]) ++first;
    int last = width - 1;
    while (now[last] == before[last]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  // A picture equal to the one before still takes its place in time: one unchanged pixel.
  if (bottom < 0) return {0, 0, 1, 1};
  return {left, top, right - left + 1, bottom - top + 1};
}

bool GifRecorder::WriteFrame(const IndexedPicture& picture) {
  const int width = std::min(picture.width, width_);
  const int height = std::min(picture.height, height_);
  const bool paletteChanged =
      !SamePalette(picture.palette, picture.colours, shownPalette_, shownColours_);
  const Rectangle area = ChangedRectangle(picture, width, height, paletteChanged);
  for (int y = area.top; y < area.top + area.height; ++y) {
    std::memcpy(shown_.data() + static_cast<std::ptrdiff_t>(y) * width_ + area.left,
                picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.width + area.left,
                static_cast<std::size_t>(area.width));
  }
  shownColours_ = picture.colours;
  std::copy(picture.palette, picture.palette + picture.colours, shownPalette_.begin());

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = pace_.DelayOfFrame(frames_ + 1);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const auto extensionLength = static_cast<int>(EGifGCBToExtension(&control, extension));
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, extensionLength, extension) == GIF_ERROR) {
    return Fail(gif_->Error);
  }
  const bool ownColours =
      !SamePalette(picture.palette, picture.colours, globalPalette_, globalColours_);
  const ColourMap colours(picture.palette, picture.colours);
  if (EGifPutImageDesc(gif_, area.left, area.top, area.width, area.height, false,
                       ownColours ? &colours.map : nullptr) == GIF_ERROR) {
    return Fail(gif_->Error);
  }
  for (int y = area.top; y < area.top + area.height; ++y) {
    if (EGifPutLine(gif_, shown_.data() + static_cast<std::ptrdiff_t>(y) * width_ + area.left,
                    area.width) == GIF_ERROR) {
      return Fail(gif_->Error);
    }
  }
  return true;
}

void GifRecorder::AddFrame(const IndexedPicture& picture) {
  if (!failed_ && out_ != nullptr && (gif_ != nullptr || Begin(picture))) WriteFrame(picture);
  ++frames_;
}

bool GifRecorder::Finish(const IndexedPicture& fallback, std::string& error) {
  if (!failed_ && out_ != nullptr && frames_ == 0 && Begin(fallback)) WriteFrame(fallback);
  if (gif_ != nullptr) {
    int closeError = 0;
    if (EGifCloseFile(gif_, &closeError) == GIF_ERROR && !failed_) Fail(closeError);
    gif_ = nullptr;
  }
  if (failed_ || out_ == nullptr) {
    file_.Abandon();
    out_ = nullptr;
    error = error_.empty() ? "cannot write " + file_.Target() : error_;
    return false;
  }
  out_ = nullptr;
  if (!file_.Commit()) {
    error = file_.Error();
    return false;
  }
  return true;
}
