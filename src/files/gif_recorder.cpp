// The GIF recorder. Each frame keeps what the frames before it left (no disposal), so a frame
// only needs the bounding box of the pixels that differ from the picture the GIF shows so far;
// inside it, a pixel that stays as it was may be transparent or its own colour, whichever the
// encoder finds shorter. The colours go by their values: a palette that shows the same colours
// under other numbers changes nothing.
#include "files/gif_recorder.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

constexpr int kMaxDelay = 65535;
constexpr int kMaxPaletteColours = 16;
// The mark of a pixel that the frame keeps as it was, beside its place in the known colours.
constexpr std::uint8_t kKept = 0x80;
// The mark of a kept pixel that the second way of writing keeps in its colour.
constexpr std::uint8_t kFilled = kKept >> 1;

// The smallest table size, a power of two of at least 2, that holds this many entries.
int TableSizeFor(int entries) {
  int size = 2;
  while (size < entries) size *= 2;
  return size;
}

int BitsOf(int tableSize) {
  int bits = 1;
  while ((1 << bits) < tableSize) ++bits;
  return bits;
}

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
constexpr std::uint64_t kHigh = 0x8080808080808080;

std::uint64_t Load8(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The first and the last place where two different rows of `width` bytes differ.
int FirstDifference(const std::uint8_t* a, const std::uint8_t* b, int width) {
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const std::uint64_t d = Load8(a + x) ^ Load8(b + x);
    if (d != 0) return x + std::countr_zero(d) / 8;
  }
  while (a[x] == b[x]) ++x;
  return x;
}

int LastDifference(const std::uint8_t* a, const std::uint8_t* b, int width) {
  int x = width;
  for (; x >= 8; x -= 8) {
    const std::uint64_t d = Load8(a + x - 8) ^ Load8(b + x - 8);
    if (d != 0) return x - 1 - std::countl_zero(d) / 8;
  }
  --x;
  while (a[x] == b[x]) --x;
  return x;
}

bool AllAre(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t value) {
  const std::uint64_t values = kOnes * value;
  for (; end - begin >= 8; begin += 8) {
    if (Load8(begin) != values) return false;
  }
  for (; begin < end; ++begin) {
    if (*begin != value) return false;
  }
  return true;
}

void PutWord(std::uint8_t*& out, int value) {
  *out++ = static_cast<std::uint8_t>(value & 0xFF);
  *out++ = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void PutTable(std::uint8_t*& out, const Rgb* colours, int count, int size) {
  for (int i = 0; i < size; ++i) {
    const Rgb c = i < count ? colours[i] : Rgb{0, 0, 0};
    *out++ = c.r;
    *out++ = c.g;
    *out++ = c.b;
  }
}

}  // namespace

int GifPace::NextDelay(double monitorHz) {
  if (centiseconds_ > 0) return centiseconds_;
  const double hz = hz_ > 0 ? hz_ : monitorHz;
  if (!(hz > 0)) return everyPicture_ ? 1 : kMergedCentiseconds;
  if (hz != rate_) {
    if (rate_ > 0) rateStart_ += static_cast<double>(framesAtRate_) * 100.0 / rate_;
    rate_ = hz;
    framesAtRate_ = 0;
  }
  // Counted in pictures from where the rate began, so that the rounding never piles up.
  const double period = 100.0 / hz;
  const double start = rateStart_ + static_cast<double>(framesAtRate_) * period;
  ++framesAtRate_;
  const double end = rateStart_ + static_cast<double>(framesAtRate_) * period;
  if (everyPicture_) {
    return static_cast<int>(
        std::clamp(std::lround(end) - std::lround(start), 1L, static_cast<long>(kMaxDelay)));
  }
  // The 2 centiseconds a time falls in; a time a hair short of a boundary is taken as on it.
  const auto slot = [](double time) {
    return static_cast<long>(std::floor(time / kMergedCentiseconds + 1e-9));
  };
  // The next picture begins as this one ends: when that is within the same 2 centiseconds, it
  // takes this one's frame.
  const long first = slot(start), next = slot(end);
  pending_ = next == first;
  if (pending_) return 0;
  return static_cast<int>(
      std::min((next - first) * kMergedCentiseconds, static_cast<long>(kMaxDelay)));
}

GifRecorder::GifRecorder(std::string path, GifPace pace)
    : file_(std::move(path)),
      pace_(pace),
      shown_(static_cast<std::size_t>(kMaxWidth * kMaxHeight)),
      previous_(static_cast<std::size_t>(kMaxWidth * kMaxHeight)),
      taken_(shown_.size()),
      encoded_(GifLzwEncoder::MaxEncodedSize(shown_.size())),
      otherEncoded_(encoded_.size()),
      // The file's header, or a frame's extension, descriptor and colour table.
      frameBytes_(64 + 3 * 256) {}

GifRecorder::~GifRecorder() = default;

bool GifRecorder::Open(std::string& error) {
  out_ = file_.Open();
  if (out_ == nullptr) {
    error = file_.Error();
    return false;
  }
  return true;
}

void GifRecorder::OpenStream(std::FILE* stream) {
  out_ = stream;
  streamGiven_ = true;
}

bool GifRecorder::Write(const std::uint8_t* bytes, std::size_t count) {
  if (std::fwrite(bytes, 1, count, out_) != count) {
    if (error_.empty()) error_ = file_.Failure(std::strerror(errno));
    failed_ = true;
    return false;
  }
  bytes_ += static_cast<long long>(count);
  return true;
}

bool GifRecorder::Begin(const IndexedPicture& picture) {
  begun_ = true;
  width_ = std::min(picture.width, kMaxWidth);
  height_ = std::min(picture.height, kMaxHeight);
  // The global colours are the first picture's palette in its order: then the colour numbers
  // of the pictures are those of the GIF, and the frames need no translation.
  const int colours = std::clamp(picture.colours, 1, kMaxPaletteColours);
  for (int i = 0; i < colours; ++i) {
    const Rgb c = picture.palette[i];
    if (std::find(known_.begin(), known_.begin() + knownColours_, c) ==
        known_.begin() + knownColours_) {
      known_[static_cast<std::size_t>(knownColours_++)] = c;
    }
  }
  globalColours_ = knownColours_;
  // One entry more than the colours: a frame can always have a transparent number.
  globalTableSize_ = std::max(4, TableSizeFor(globalColours_ + 1));

  std::uint8_t* out = frameBytes_.data();
  std::memcpy(out, "GIF89a", 6);
  out += 6;
  PutWord(out, width_);
  PutWord(out, height_);
  *out++ = static_cast<std::uint8_t>(0x80 | 0x70 | (BitsOf(globalTableSize_) - 1));
  *out++ = 0;  // background
  *out++ = 0;  // aspect ratio
  PutTable(out, known_.data(), globalColours_, globalTableSize_);
  // Play forever.
  static constexpr std::uint8_t kLoop[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                           'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
  std::memcpy(out, kLoop, sizeof kLoop);
  out += sizeof kLoop;
  return Write(frameBytes_.data(), static_cast<std::size_t>(out - frameBytes_.data()));
}

void GifRecorder::LearnPalette(const IndexedPicture& picture) {
  const int colours = std::clamp(picture.colours, 1, kMaxPaletteColours);
  for (int pass = 0; pass < 2; ++pass) {
    bool fits = true;
    for (int i = 0; i < colours && fits; ++i) {
      const Rgb c = picture.palette[i];
      const auto* found = std::find(known_.begin(), known_.begin() + knownColours_, c);
      if (found == known_.begin() + knownColours_) {
        if (knownColours_ == kMaxKnownColours) {
          fits = false;
          break;
        }
        known_[static_cast<std::size_t>(knownColours_++)] = c;
      }
      knownOf_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(found - known_.begin());
    }
    if (fits) break;
    // What the GIF shows is in places that are given to other colours now.
    knownColours_ = globalColours_;
    redrawAll_ = true;
  }
  std::fill(knownOf_.begin() + colours, knownOf_.end(), knownOf_[0]);
}

bool GifRecorder::SameAsPrevious(const IndexedPicture& picture) const {
  return picture.width == previousWidth_ && picture.height == previousHeight_ &&
         knownOf_ == previousKnownOf_;
}

GifRecorder::Rectangle GifRecorder::ChangedRectangle(const IndexedPicture& picture, int width,
                                                     int height, bool quick) const {
  if (redrawAll_) return {0, 0, width, height};
  int top = height, bottom = -1, left = width, right = -1;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* now = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.width;
    const std::uint8_t* shown = shown_.data() + static_cast<std::ptrdiff_t>(y) * width_;
    int first = 0, last = width - 1;
    if (quick) {
      // Only pixels whose bytes changed can show another colour.
      const std::uint8_t* before = previous_.data() + static_cast<std::ptrdiff_t>(y) * width;
      if (std::memcmp(now, before, static_cast<std::size_t>(width)) == 0) continue;
      first = FirstDifference(now, before, width);
      last = LastDifference(now, before, width);
    }
    while (first <= last && knownOf_[now[first]] == shown[first]) ++first;
    if (first > last) continue;
    while (knownOf_[now[last]] == shown[last]) --last;
    top = std::min(top, y);
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  // A picture equal to the one before still takes its place in time: one unchanged pixel.
  if (bottom < 0) return {0, 0, 1, 1};
  return {left, top, right - left + 1, bottom - top + 1};
}

void GifRecorder::TakeRectangle(const IndexedPicture& picture, const Rectangle& area) {
  // Local copies: the stores through byte pointers below could reach members.
  const std::array<std::uint8_t, 256> knownOf = knownOf_;
  std::array<std::uint8_t, 256> seen{};
  const int colours = std::clamp(picture.colours, 1, kMaxPaletteColours);
  bool plain = true;  // every colour number is its own place
  for (int i = 0; i < colours; ++i) plain = plain && knownOf[static_cast<std::size_t>(i)] == i;
  std::uint8_t* taken = taken_.data();
  const std::uint8_t keptMark = redrawAll_ ? 0 : kKept;
  const std::uint64_t keptMarks = redrawAll_ ? 0 : kOnes * kKept;
  const int width = area.width;
  for (int y = area.top; y < area.top + area.height; ++y) {
    const std::uint8_t* now =
        picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.width + area.left;
    std::uint8_t* shown = shown_.data() + static_cast<std::ptrdiff_t>(y) * width_ + area.left;
    int x = 0;
    if (plain) {
      // Eight pixels at a time: a byte of `same` is 0x80 where the pixel is what was shown.
      std::uint64_t last = ~std::uint64_t{0};
      for (; x + 8 <= width; x += 8) {
        const std::uint64_t w = Load8(now + x);
        const std::uint64_t d = w ^ Load8(shown + x);
        const std::uint64_t same = ~(((d & kLow7) + kLow7) | d | kLow7);
        const std::uint64_t t = w | (same & keptMarks);
        std::memcpy(taken + x, &t, sizeof t);
        std::memcpy(shown + x, &w, sizeof w);
        if (t != last) {
          for (int k = 0; k < 8; ++k) seen[(t >> (8 * k)) & 0xFF] = 1;
          last = t;
        }
      }
    }
    for (; x < width; ++x) {
      const std::uint8_t place = knownOf[now[x]];
      const auto same = static_cast<std::uint8_t>(-static_cast<int>(place == shown[x]));
      const auto t = static_cast<std::uint8_t>(place | (same & keptMark));
      taken[x] = t;
      seen[t] = 1;
      shown[x] = place;
    }
    taken += width;
  }
  seen_ = seen;
  ChooseColours();
}

void GifRecorder::ChooseColours() {
  int drawnColours = 0, largestDrawn = -1;
  bool anyKept = false;
  for (int c = 0; c < knownColours_; ++c) {
    if (seen_[c] != 0) {
      ++drawnColours;
      largestDrawn = c;
    }
    anyKept = anyKept || seen_[c | kKept] != 0;
  }
  const auto drawn = [&](int c) { return c < knownColours_ && seen_[c] != 0; };
  const auto kept = [&](int c) { return c < knownColours_ && seen_[c | kKept] != 0; };
  std::fill(numberOf_.begin(), numberOf_.end(), kNone);
  transparent_ = kNone;
  if (largestDrawn < globalColours_) {
    // The global table: each colour is its own number; the transparent number is the first
    // one no drawn colour has, one that no kept colour has either where there is one.
    localTableSize_ = 0;
    int size = 4;
    while (size <= largestDrawn) size *= 2;
    if (anyKept) {
      while (true) {
        const int limit = std::min(size, globalTableSize_);
        for (int n = 0; n < limit && transparent_ == kNone; ++n) {
          if (!drawn(n) && (n >= globalColours_ || !kept(n))) transparent_ = n;
        }
        for (int n = 0; n < limit && transparent_ == kNone; ++n) {
          if (!drawn(n)) transparent_ = n;
        }
        if (transparent_ != kNone) break;
        size *= 2;
      }
    }
    for (int c = 0; c < std::min(size, globalColours_); ++c) {
      if (c != transparent_) numberOf_[c] = c;
    }
    codeSize_ = BitsOf(size);
    return;
  }
  // A table of its own: the drawn colours, then the transparent number, then kept colours
  // while there is room.
  int entries = 0;
  for (int c = 0; c < knownColours_; ++c) {
    if (!drawn(c)) continue;
    localTable_[static_cast<std::size_t>(entries)] = known_[static_cast<std::size_t>(c)];
    numberOf_[c] = entries++;
  }
  if (anyKept) transparent_ = entries++;
  localTableSize_ = std::max(4, TableSizeFor(entries));
  for (int c = 0; c < knownColours_ && entries < localTableSize_; ++c) {
    if (drawn(c) || !kept(c)) continue;
    localTable_[static_cast<std::size_t>(entries)] = known_[static_cast<std::size_t>(c)];
    numberOf_[c] = entries++;
  }
  codeSize_ = BitsOf(localTableSize_);
}

void GifRecorder::ChoosePixels(const Rectangle& area, std::uint8_t transparent) {
  for (int c = 0; c < knownColours_; ++c) {
    const int number = numberOf_[c];
    const auto n = static_cast<std::uint8_t>(number == kNone ? transparent : number);
    const GifPixelChoice drawn{n, n}, asItIs{n, transparent}, asTransparent{transparent, n};
    asItIs_[static_cast<std::size_t>(c)] = asTransparent_[static_cast<std::size_t>(c)] = drawn;
    asItIs_[static_cast<std::size_t>(c | kKept)] = asItIs;
    asTransparent_[static_cast<std::size_t>(c | kKept)] = asTransparent;
    asItIs_[static_cast<std::size_t>(c | kKept | kFilled)] = asItIs;
    asTransparent_[static_cast<std::size_t>(c | kKept | kFilled)] = asItIs;
  }
  if (transparent_ == kNone) return;
  // Kept pixels between two drawn pixels of their colour are filled in with it. Drawn pixels
  // are few: the rows are searched for them eight pixels at a time.
  const int width = area.width;
  for (int y = 0; y < area.height; ++y) {
    std::uint8_t* taken = taken_.data() + static_cast<std::size_t>(y) * width;
    int drawn = -1;
    for (int x = 0; x < width; ++x) {
      while (x + 8 <= width && (Load8(taken + x) & kHigh) == kHigh) x += 8;
      while (x < width && (taken[x] & kKept) != 0) ++x;
      if (x == width) break;
      if (drawn >= 0 && x - drawn > 1 && taken[drawn] == taken[x] &&
          AllAre(taken + drawn + 1, taken + x, taken[x] | kKept)) {
        std::memset(taken + drawn + 1, taken[x] | kKept | kFilled,
                    static_cast<std::size_t>(x - drawn - 1));
      }
      drawn = x;
    }
  }
}

bool GifRecorder::WriteFrameBytes(const IndexedPicture& picture, int delay) {
  const int width = std::min(picture.width, width_);
  const int height = std::min(picture.height, height_);
  LearnPalette(picture);
  const bool quick = !redrawAll_ && SameAsPrevious(picture);
  const Rectangle area = ChangedRectangle(picture, width, height, quick);
  TakeRectangle(picture, area);
  redrawAll_ = false;

  // Keep the picture's bytes for the next frame's comparison: only the rows in the rectangle
  // can have changed when the comparison was quick.
  const int firstRow = quick ? area.top : 0;
  const int endRow = quick ? area.top + area.height : height;
  for (int y = firstRow; y < endRow; ++y) {
    std::memcpy(previous_.data() + static_cast<std::ptrdiff_t>(y) * width,
                picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.width,
                static_cast<std::size_t>(width));
  }
  previousKnownOf_ = knownOf_;
  previousWidth_ = picture.width;
  previousHeight_ = picture.height;

  const std::size_t count = static_cast<std::size_t>(area.width) * area.height;
  const auto transparent = static_cast<std::uint8_t>(transparent_ == kNone ? 0 : transparent_);
  const bool anyKept = transparent_ != kNone;
  ChoosePixels(area, transparent);
  // Two ways to write the pixels kept: as they are where the dictionary allows, or transparent
  // but for runs between drawn pixels of their colour. Either can be much the shorter.
  std::size_t encodedSize = 0;
  const std::uint8_t* encoded = encoded_.data();
  if (anyKept) {
    std::size_t otherSize = 0;
    encoder_.EncodeBoth(taken_.data(), count, asItIs_.data(), asTransparent_.data(), codeSize_,
                        encoded_.data(), otherEncoded_.data(), encodedSize, otherSize);
    if (otherSize < encodedSize) {
      encodedSize = otherSize;
      encoded = otherEncoded_.data();
    }
  } else {
    encodedSize = encoder_.Encode(taken_.data(), count, asItIs_.data(), codeSize_, encoded_.data());
  }

  std::uint8_t* out = frameBytes_.data();
  *out++ = 0x21;
  *out++ = 0xF9;
  *out++ = 4;
  // Drawn over what the frames before left.
  *out++ = static_cast<std::uint8_t>((1 << 2) | (transparent_ != kNone ? 1 : 0));
  PutWord(out, delay);
  *out++ = transparent;
  *out++ = 0;
  *out++ = 0x2C;
  PutWord(out, area.left);
  PutWord(out, area.top);
  PutWord(out, area.width);
  PutWord(out, area.height);
  if (localTableSize_ > 0) {
    *out++ = static_cast<std::uint8_t>(0x80 | (BitsOf(localTableSize_) - 1));
    PutTable(out, localTable_.data(), localTableSize_, localTableSize_);
  } else {
    *out++ = 0;
  }
  return Write(frameBytes_.data(), static_cast<std::size_t>(out - frameBytes_.data())) &&
         Write(encoded, encodedSize);
}

void GifRecorder::WriteFrame(const IndexedPicture& picture, int delay) {
  if (failed_ || out_ == nullptr || (!begun_ && !Begin(picture))) return;
  if (WriteFrameBytes(picture, delay)) ++frames_;
}

void GifRecorder::AddFrame(const IndexedPicture& picture, double monitorHz) {
  const int delay = pace_.NextDelay(monitorHz);
  ++pictures_;
  if (delay > 0) WriteFrame(picture, delay);
}

bool GifRecorder::Finish(const IndexedPicture& last, double monitorHz, std::string& error) {
  if (pictures_ == 0) {
    const int delay = pace_.NextDelay(monitorHz);
    WriteFrame(last, delay > 0 ? delay : pace_.FinalDelay());
  } else if (pace_.FinalDelay() > 0) {
    WriteFrame(last, pace_.FinalDelay());
  }
  if (!failed_ && out_ != nullptr && begun_) {
    const std::uint8_t trailer = 0x3B;
    Write(&trailer, 1);
  }
  if (failed_ || out_ == nullptr) {
    file_.Abandon();
    out_ = nullptr;
    error = error_.empty() ? file_.Failure("nothing could be written") : error_;
    return false;
  }
  if (streamGiven_) {
    const bool flushed = std::fflush(out_) == 0;
    out_ = nullptr;
    if (!flushed) error = "cannot write the recording";
    return flushed;
  }
  out_ = nullptr;
  if (!file_.Commit()) {
    error = file_.Error();
    return false;
  }
  return true;
}
