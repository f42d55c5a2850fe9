// The emulated adapter: the graphics modes' shapes, how video memory divides into pages, the
// palettes, and drawing into the active page. Which card has which mode is its description's.
#include "pc/adapter.h"

#include <algorithm>
#include <cstring>

#include "pc/line_raster.h"

namespace {

// Fields in order: BIOS number, width, height, colours, bits per pixel, text columns, text rows.
// Bits per pixel count only for how many pages fit in the emulated memory; the adapter itself
// stores one byte per pixel.
constexpr std::array<GraphicsMode, 4> kGraphicsModes = {{
    {18, 640, 480, 16, 4, 80, 30},
    {16, 640, 350, 16, 4, 80, 25},
    {4, 320, 200, 4, 2, 40, 25},
    {6, 640, 200, 2, 1, 80, 25},
}};

// Clearing works in aligned blocks of pixels; every mode's rows hold whole blocks.
constexpr int kClearAlignment = 16;
// ClearActivePage widens the area it clears to multiples of 16 columns, which stays inside a row
// only while each width is such a multiple.
static_assert(std::all_of(kGraphicsModes.begin(), kGraphicsModes.end(),
                          [](const GraphicsMode& m) { return m.width % kClearAlignment == 0; }));

// Lines wholly on a page are remembered by end points of 10 bits.
static_assert(std::all_of(kGraphicsModes.begin(), kGraphicsModes.end(), [](const GraphicsMode& m) {
  return m.width <= 1024 && m.height <= 1024;
}));

// Every card's modes are among them.
static_assert(std::all_of(
    kCardDescriptions.begin(), kCardDescriptions.end(), [](const CardDescription& card) {
      return std::all_of(card.modes.begin(), card.modes.end(), [](const CardMode& cardMode) {
        // Entries numbered 0 are passed over. For the others this check is what lets SetMode use
        // FindGraphicsMode's result without testing it for nullptr.
        return cardMode.number == 0 ||
               std::any_of(kGraphicsModes.begin(), kGraphicsModes.end(),
                           [&](const GraphicsMode& m) { return m.number == cardMode.number; });
      });
    }));

// clang-format off
constexpr std::array<Rgb, 16> kSixteenColours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Colours 1 to 3 of the four palettes of the 320x200 mode; colour 0 is the background.
constexpr std::array<std::array<Rgb, 3>, 4> kFourColourPalettes = {{
    {{{0x00, 0xAA, 0x00}, {0xAA, 0x00, 0x00}, {0xAA, 0x55, 0x00}}},
    {{{0x00, 0xAA, 0xAA}, {0xAA, 0x00, 0xAA}, {0xAA, 0xAA, 0xAA}}},
    {{{0x55, 0xFF, 0x55}, {0xFF, 0x55, 0x55}, {0xFF, 0xFF, 0x55}}},
    {{{0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF}}},
}};
// clang-format on

constexpr int kDefaultFourColourPalette = 1;

// Bytes that one page of the mode occupies. Pages start at power-of-two boundaries of video
// memory, as on the real cards (two 640x350 pages fill 256 KB, one 640x480 page does too).
int PageBytesInVideoMemory(const GraphicsMode& mode) {
  // For 640x350 at 4 bits this gives 112000 bytes, rounded up below to 131072; for 640x480 it
  // gives 153600, rounded up to 262144.
  const int bytes = mode.width * mode.height * mode.bitsPerPixel / 8;
  int rounded = 1;
  while (rounded < bytes) rounded *= 2;
  return rounded;
}

// Takes 0xRRGGBB and drops the top byte: 0x00AA5500 becomes red AA, green 55, blue 00.
Rgb RgbFromValue(std::int32_t value) {
  return Rgb{static_cast<std::uint8_t>((value >> 16) & 0xFF),
             static_cast<std::uint8_t>((value >> 8) & 0xFF),
             static_cast<std::uint8_t>(value & 0xFF)};
}

}  // namespace

std::optional<AdapterKind> AdapterKindFromName(std::string_view name) {
  for (const CardDescription& card : kCardDescriptions) {
    if (card.name == name) return card.kind;
  }
  return std::nullopt;
}

std::int16_t AdapterCodeOf(AdapterKind kind) { return CardOf(kind).code; }

int StandardVideoMemoryKB(AdapterKind kind) { return CardOf(kind).videoMemoryKB; }

// The pointer is into the constant table, so it stays valid and equal for the same mode;
// TakeShownPage relies on that when it compares modes by pointer.
const GraphicsMode* FindGraphicsMode(int number) {
  for (const auto& mode : kGraphicsModes) {
    if (mode.number == number) return &mode;
  }
  return nullptr;
}

// Sizes every buffer for the most demanding mode this card has, since SetMode reuses them without
// checking their size. PageCountOf already works here because kind_ and videoMemoryKB_ are
// initialised before the body runs.
Adapter::Adapter(AdapterKind kind, int videoMemoryKB, int lineRoom)
    : kind_(kind),
      videoMemoryKB_(std::clamp(videoMemoryKB, 1, kMaxVideoMemoryKB)),
      lineRoom_(std::max(lineRoom, kPageLineRoom)),
      textPicture_(CardOf(kind).cellWidth, *CardOf(kind).font) {
  std::size_t largest = 0;
  int mostPages = 1;
  for (const auto& mode : kGraphicsModes) {
    if (!HasMode(mode.number)) continue;
    // The mode with the most pixels over all its pages need not be the one with the largest page:
    // in 256 KB, 640x480 has one page of 307200 pixels, but 640x200 has 16 pages of 128000.
    largest = std::max(largest, static_cast<std::size_t>(PageCountOf(mode)) *
                                    static_cast<std::size_t>(mode.width * mode.height));
    mostPages = std::max(mostPages, PageCountOf(mode));
  }
  memory_.reset(static_cast<std::uint8_t*>(std::calloc(largest, 1)));
  drawn_.assign(static_cast<std::size_t>(mostPages), kNothingDrawn);
  lines_.reset(static_cast<PageLine*>(
      std::calloc(static_cast<std::size_t>(mostPages) * static_cast<std::size_t>(lineRoom_),
                  sizeof(PageLine))));
  lineCounts_.assign(static_cast<std::size_t>(mostPages), LineCount{});
  activeLines_ = lines_.get();
  activeCount_ = lineCounts_.data();
}

// Resets the bookkeeping but not the pixels. Marking the pages as undrawn claims that they are all
// 0, so SetMode zeroes the memory before it calls this.
void Adapter::StartPages() {
  std::fill(drawn_.begin(), drawn_.end(), kNothingDrawn);
  std::fill(lineCounts_.begin(), lineCounts_.end(), LineCount{});
  ForgetDrawnLines();
  activePage_ = 0;
  activeLines_ = lines_.get();
  activeCount_ = lineCounts_.data();
  visualPage_ = 0;
  currentX_ = 0;
  currentY_ = 0;
  currentExact_ = ExactPoint{0, 0};
}

// Pixel memory keeps its old contents. With shownMode_ null they are not shown, and the next
// graphics mode zeroes its pages first.
void Adapter::Restart() {
  mode_ = nullptr;
  shownMode_ = nullptr;
  pageCount_ = 1;
  pageBytes_ = 0;
  StartPages();
  colour_ = 0;
  paletteNumber_ = 1;
  background_ = 0;
  palette_ = {};
  text_.Clear();
}

bool Adapter::HasMode(int number) const {
  return number == -1 || FindCardMode(CardOf(kind_), number) != nullptr;
}

int Adapter::PageCountOf(const GraphicsMode& mode) const {
  // With 256 KB, 640x350 gets 262144 / 131072 = 2 pages. With 64 KB, 640x480 would get 0, which is
  // raised to 1.
  return std::max(1, videoMemoryKB_ * 1024 / PageBytesInVideoMemory(mode));
}

bool Adapter::SetMode(int number) {
  if (!HasMode(number)) return false;
  if (number == -1) {
    // shownMode_, pageBytes_, the palette and the pages stay as they are, so that LastPicture and
    // ShownPixels can still give the last graphics picture after a return to text.
    mode_ = nullptr;
    pageCount_ = 1;
    return true;
  }
  mode_ = FindGraphicsMode(number);
  shownMode_ = mode_;
  pageCount_ = PageCountOf(*mode_);
  pageBytes_ = mode_->width * mode_->height;
  std::fill(memory_.get(), memory_.get() + static_cast<std::ptrdiff_t>(pageCount_) * pageBytes_,
            std::uint8_t{0});
  StartPages();
  // A mode starts with its highest colour number, 15 in a sixteen-colour mode. StartPages has
  // emptied the drawn-line table, so setting the colour directly is enough here.
  colour_ = mode_->colours - 1;
  background_ = 0;
  paletteNumber_ = kDefaultFourColourPalette;
  LoadPalette();
  return true;
}

// Needs a graphics mode in force, as it reads mode_. Entries beyond the mode's colours keep the
// sixteen-colour values.
void Adapter::LoadPalette() {
  palette_ = kSixteenColours;
  if (mode_->colours == 4) {
    for (int i = 0; i < 3; ++i) palette_[i + 1] = kFourColourPalettes[paletteNumber_][i];
  } else if (mode_->colours == 2) {
    palette_[1] = Rgb{0xFF, 0xFF, 0xFF};
  }
  // Comes last because the copy of the sixteen colours has overwritten entry 0; this way a
  // background chosen earlier survives SelectPalette.
  palette_[0] = RgbFromValue(background_);
}

VideoConfig Adapter::Config() const {
  VideoConfig config{};
  const CardDescription& card = CardOf(kind_);
  config.adapter = card.code;
  config.videoMemory = static_cast<std::int16_t>(videoMemoryKB_);
  config.monitor = card.monitor;
  // In the text mode the pixel sizes and bits per pixel keep the zeros they were initialised with.
  if (mode_ == nullptr) {
    config.textColumns = TextScreen::kColumns;
    config.textRows = TextScreen::kRows;
    config.colourCount = card.textColours;
    config.videoMode = card.textMode;
    // An 80x25 text page takes 4 KB.
    config.pageCount = static_cast<std::int16_t>(std::clamp(videoMemoryKB_ / 4, 1, card.textPages));
    return config;
  }
  config.pixelWidth = mode_->width;
  config.pixelHeight = mode_->height;
  config.textColumns = mode_->textColumns;
  config.textRows = mode_->textRows;
  config.colourCount = mode_->colours;
  config.bitsPerPixel = mode_->bitsPerPixel;
  config.pageCount = static_cast<std::int16_t>(pageCount_);
  config.videoMode = mode_->number;
  return config;
}

const std::uint8_t* Adapter::PagePixels(int page) const {
  return memory_.get() + static_cast<std::ptrdiff_t>(page) * pageBytes_;
}

std::uint8_t* Adapter::PagePixels(int page) {
  // What the caller writes can't be followed, so the whole page counts as drawn and its line list
  // as incomplete from this call on. Clearing the page undoes that mark, so a caller must ask for
  // the pointer again before writing after a clear.
  if (page >= 0 && page < static_cast<int>(drawn_.size()) && shownMode_ != nullptr) {
    drawn_[static_cast<std::size_t>(page)] =
        DrawnArea{0, 0, shownMode_->width - 1, shownMode_->height - 1};
    lineCounts_[static_cast<std::size_t>(page)].complete = false;
  }
  // Direct writes may cover lines already drawn, so drawing those again must no longer be skipped.
  ForgetDrawnLines();
  return Page(page);
}

const std::uint8_t* Adapter::ShownPixels() const {
  return shownMode_ == nullptr ? nullptr : PagePixels(visualPage_);
}

// Differs from LastPicture after a return to text: this one follows mode_ and draws the text
// screen, while LastPicture follows shownMode_ and still gives the graphics page.
IndexedPicture Adapter::ScreenPicture() const {
  if (mode_ == nullptr) return textPicture_.Draw(text_);
  return IndexedPicture{PagePixels(visualPage_), mode_->width, mode_->height, palette_.data(),
                        mode_->colours};
}

IndexedPicture Adapter::LastPicture() const {
  if (shownMode_ == nullptr) return textPicture_.Draw(text_);
  return IndexedPicture{ShownPixels(), shownMode_->width, shownMode_->height, palette_.data(),
                        shownMode_->colours};
}

PageArea Adapter::TakeShownPage(ShownPageCopy& copy) const {
  if (shownMode_ == nullptr) {
    copy.Forget();
    return PageArea{};
  }
  const DrawnArea lit = drawn_[static_cast<std::size_t>(visualPage_)];
  PageArea area{0, 0, shownMode_->width, shownMode_->height};
  // A forgotten copy has a null mode, which can't equal shownMode_ here, so it gets the whole
  // picture. A palette change does too, since it can alter the look of pixels whose numbers stayed
  // the same.
  if (copy.mode_ == shownMode_ && copy.palette_ == palette_) {
    // Outside both pictures' lit areas, both pictures are 0.
    const int left = std::min(copy.left_, lit.left), right = std::max(copy.right_, lit.right);
    const int top = std::min(copy.top_, lit.top), bottom = std::max(copy.bottom_, lit.bottom);
    // If the copy was lit in columns 100 to 200 and the page now is in 150 to 300, the area starts
    // at 100 and is 201 wide. The old part is included because its pixels may have gone dark. Two
    // blank pictures leave left above right and give an empty area.
    area = left > right ? PageArea{} : PageArea{left, top, right - left + 1, bottom - top + 1};
  }
  copy.mode_ = shownMode_;
  copy.palette_ = palette_;
  copy.left_ = lit.left;
  copy.top_ = lit.top;
  copy.right_ = lit.right;
  copy.bottom_ = lit.bottom;
  return area;
}

PageLines Adapter::LinesOf(int page) const {
  if (shownMode_ == nullptr || page < 0 || page >= static_cast<int>(lineCounts_.size())) {
    return PageLines{};
  }
  const LineCount& kept = lineCounts_[static_cast<std::size_t>(page)];
  return PageLines{lines_.get() + static_cast<std::ptrdiff_t>(page) * lineRoom_, kept.count,
                   kept.complete};
}

PageLines Adapter::ShownLines() const {
  return shownMode_ == nullptr ? PageLines{} : LinesOf(visualPage_);
}

void Adapter::SetActivePage(int page) {
  // Choosing the page that is already active changes nothing, which keeps its drawn-line table
  // usable.
  if (mode_ != nullptr && page >= 0 && page < pageCount_ && page != activePage_) {
    activePage_ = page;
    // KeepLine writes through these two pointers without looking at activePage_, so they must move
    // together with it.
    activeLines_ = lines_.get() + static_cast<std::ptrdiff_t>(page) * lineRoom_;
    activeCount_ = lineCounts_.data() + page;
    ForgetDrawnLines();
  }
}

void Adapter::SetVisualPage(int page) {
  if (mode_ != nullptr && page >= 0 && page < pageCount_) visualPage_ = page;
}

void Adapter::SetBackground(std::int32_t rgb) {
  // Kept apart from the palette so that LoadPalette can restore it; a graphics mode set resets it
  // to black.
  background_ = rgb;
  palette_[0] = RgbFromValue(rgb);
}

void Adapter::SelectPalette(int palette) {
  if (mode_ == nullptr || mode_->colours != 4 || palette < 0 || palette > 3) return;
  paletteNumber_ = palette;
  LoadPalette();
}

void Adapter::ForgetDrawnLines() {
  // Raising the generation makes all 512 slots stale without touching them. It has 24 bits, so
  // after 16777215 the table is really cleared. Counting restarts at 1 because a zeroed slot would
  // otherwise match the line from (0,0) to (0,0) in generation 0.
  if (++drawnLineGeneration_ == kDrawnLineGenerations) {
    drawnLines_.fill(0);
    drawnLineGeneration_ = 1;
  }
}

bool Adapter::AlreadyDrawn(int x0, int y0, int x1, int y1) {
  // Needs coordinates from 0 to 1023, or the fields would overlap. The line (1,2) to (3,4) packs
  // to 1 + 2048 + 3145728 + 4294967296 = 4298115073; the same line drawn backwards packs
  // differently and counts as another.
  const std::uint64_t line = std::uint64_t{static_cast<unsigned>(x0)} |
                             std::uint64_t{static_cast<unsigned>(y0)} << 10 |
                             std::uint64_t{static_cast<unsigned>(x1)} << 20 |
                             std::uint64_t{static_cast<unsigned>(y1)} << 30;
  const std::uint64_t entry = line | drawnLineGeneration_ << kDrawnLineEndBits;
  // The top 9 bits of the product give a slot from 0 to 511. Two lines sharing a slot just replace
  // each other: the whole entry is compared, so the cost is a repeated drawing, not a missing
  // line.
  std::uint64_t& slot = drawnLines_[(line * 0x9E3779B97F4A7C15ull) >> (64 - kDrawnLineSlotBits)];
  if (slot == entry) return true;
  slot = entry;
  return false;
}

void Adapter::ForgetPageLines(int page) {
  lineCounts_[static_cast<std::size_t>(page)] = LineCount{};
}

// Records the line, moves the current position, then draws by one of two paths: directly when both
// ends are on the page, else through ClippedLine.
void Adapter::LineTo(int x, int y, const ExactPoint& exact, LineImage image) {
  if (mode_ == nullptr) {
    nextDepth_ = LineDepth{};
    MoveTo(x, y, exact);
    return;
  }
  // Must come before MoveTo, since it reads the start point from the current position, and before
  // the depth is reset. Repeated lines and lines off the page are recorded as well.
  KeepLine(x, y, exact, image);
  nextDepth_ = LineDepth{};
  const int x0 = currentX_, y0 = currentY_;
  MoveTo(x, y, exact);
  const int width = mode_->width, height = mode_->height;
  // As unsigned, a negative coordinate becomes huge, so one comparison tests both bounds.
  if (static_cast<unsigned>(x0) >= static_cast<unsigned>(width) ||
      static_cast<unsigned>(x) >= static_cast<unsigned>(width) ||
      static_cast<unsigned>(y0) >= static_cast<unsigned>(height) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(height)) {
    // These lines bypass the drawn-line table, whose 10-bit fields can't hold such end points. The
    // table stays valid all the same: the line has the current colour, so it can't change pixels
    // of the lines in it.
    return ClippedLine(x0, y0, x, y);
  }
  // Wholly on the page, the usual case.
  if (AlreadyDrawn(x0, y0, x, y)) return;
  DrawnArea& drawn = drawn_[static_cast<std::size_t>(activePage_)];
  const int left = x0 < x ? x0 : x, right = x0 < x ? x : x0;
  const int top = y0 < y ? y0 : y, bottom = y0 < y ? y : y0;
  // On a blank page all four tests succeed, so a first line from (30,5) to (10,8) makes the area
  // exactly 10 to 30 by 5 to 8.
  if (left < drawn.left) drawn.left = left;
  if (top < drawn.top) drawn.top = top;
  if (right > drawn.right) drawn.right = right;
  if (bottom > drawn.bottom) drawn.bottom = bottom;
  DrawLineOnPage(Page(activePage_), width, x0, y0, x, y, static_cast<std::uint8_t>(colour_));
}

void Adapter::ClippedLine(int x0, int y0, int x1, int y1) {
  const int width = mode_->width, height = mode_->height;
  // The line's pixels lie within the box of its end points, cut to the page.
  const int left = std::max(0, std::min(x0, x1));
  const int right = std::min(width - 1, std::max(x0, x1));
  const int top = std::max(0, std::min(y0, y1));
  const int bottom = std::min(height - 1, std::max(y0, y1));
  // The box misses the page: columns -50 to -5 give left 0 and right -5. Returning here keeps such
  // values out of the drawn area.
  if (left > right || top > bottom) return;
  DrawnArea& drawn = drawn_[static_cast<std::size_t>(activePage_)];
  // The box may be larger than what the line lights, which is allowed: the area says where pixels
  // may differ from 0.
  drawn = DrawnArea{std::min(drawn.left, left), std::min(drawn.top, top),
                    std::max(drawn.right, right), std::max(drawn.bottom, bottom)};
  DrawClippedLine(Page(activePage_), width, height, x0, y0, x1, y1,
                  static_cast<std::uint8_t>(colour_));
}

void Adapter::ClearActivePage() {
  if (mode_ == nullptr) return;
  ForgetDrawnLines();
  // Done before the early return below, because lines that lie wholly off the page are on the list
  // although they leave the drawn area empty.
  ForgetPageLines(activePage_);
  DrawnArea& drawn = drawn_[static_cast<std::size_t>(activePage_)];
  if (drawn.left > drawn.right) return;
  const int width = mode_->width;
  std::uint8_t* page = Page(activePage_);
  // Out to whole blocks of kClearAlignment pixels, which are already 0 beyond the area: rows and
  // pages start on such a block, and aligned stores clear nearly twice as fast.
  const int left = drawn.left & -kClearAlignment;
  // An area of columns 35 to 70 becomes 32 to 79, 48 bytes a row.
  const int right = drawn.right | (kClearAlignment - 1);
  const auto rowBytes = static_cast<std::size_t>(right - left + 1);
  if (2 * rowBytes >= static_cast<std::size_t>(width)) {
    // Wide: whole rows in one go.
    std::memset(page + static_cast<std::ptrdiff_t>(drawn.top) * width, 0,
                static_cast<std::size_t>(drawn.bottom - drawn.top + 1) * width);
  } else {
    for (int row = drawn.top; row <= drawn.bottom; ++row) {
      std::memset(page + static_cast<std::ptrdiff_t>(row) * width + left, 0, rowBytes);
    }
  }
  // The next clearing of an untouched page returns early. Viewers still learn of the erased
  // pixels, since their ShownPageCopy holds the former area.
  drawn = kNothingDrawn;
}
