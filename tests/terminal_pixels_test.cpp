// The terminal's pixel pictures, decoded by the tests' own terminal of pixels and by libsixel's
// sixel2png: every adapter's page in its colours, the picture's place and scale on terminals of
// the sizes people use, a run of partial updates that keeps the terminal's picture the page, the
// same through tmux's passthrough, and the movie's bytes beside a plain sixel encoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontends/terminal/kitty_picture.h"
#include "frontends/terminal/pixel_frames.h"
#include "frontends/terminal/pixel_picture.h"
#include "frontends/terminal/sixel_picture.h"
#include "present/shrunk_picture.h"
#include "support/child_process.h"
#include "support/pixel_terminal.h"
#include "support/png_file.h"
#include "support/program_harness.h"
#include "support/test_files.h"

namespace {

constexpr MonitorMode k4By3{70.0, 4, 3};

// A page as the adapter showed it, with its palette.
struct Page {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::array<Rgb, 16> palette{};
};

Page PageOf(const Adapter& adapter) {
  const GraphicsMode* mode = adapter.ShownMode();
  Page page{mode->width, mode->height, {}, adapter.Palette()};
  page.pixels.assign(adapter.ShownPixels(), adapter.ShownPixels() + mode->width * mode->height);
  return page;
}

// The last page of a script on an adapter.
Page LastPage(const std::string& script, AdapterKind kind, int videoMemoryKB = 0) {
  const ProgramRun run = RunScript(script, kind, videoMemoryKB);
  return PageOf(*run.adapter);
}

std::uint32_t Packed(Rgb colour) {
  return static_cast<std::uint32_t>(colour.r) << 16 | static_cast<std::uint32_t>(colour.g) << 8 |
         colour.b;
}

// Within one of every 8-bit value: the nearest a sixel percentage brings back.
bool Near(std::uint32_t shown, Rgb wanted) {
  const auto channel = [](std::uint32_t value, int shift) {
    return static_cast<int>((value >> shift) & 0xFF);
  };
  return std::abs(channel(shown, 16) - wanted.r) <= 1 &&
         std::abs(channel(shown, 8) - wanted.g) <= 1 && std::abs(channel(shown, 0) - wanted.b) <= 1;
}

// The page scaled to width x height as the tests expect it: each pixel of the picture shows the
// page pixel under it, where the picture is as large as the page or larger in a direction; where
// it is smaller, the window's shrinking that keeps every lit pixel.
std::vector<std::uint8_t> Scaled(const Page& page, int width, int height) {
  int sourceWidth = page.width;
  int sourceHeight = page.height;
  std::vector<std::uint32_t> source(page.pixels.begin(), page.pixels.end());
  if (width < page.width || height < page.height) {
    ShrunkPicture shrunk;
    shrunk.Resize(page.width, page.height, width, height);
    sourceWidth = shrunk.Width();
    sourceHeight = shrunk.Height();
    source.assign(static_cast<std::size_t>(sourceWidth * sourceHeight), 0);
    const PixelColours numbers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    shrunk.Convert(IndexedPicture{page.pixels.data(), page.width, page.height, nullptr, 16},
                   numbers, source.data(), sourceWidth * 4);
  }
  std::vector<std::uint8_t> scaled(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const long long sx = static_cast<long long>(x) * sourceWidth / width;
      const long long sy = static_cast<long long>(y) * sourceHeight / height;
      scaled[static_cast<std::size_t>(y * width + x)] =
          static_cast<std::uint8_t>(source[static_cast<std::size_t>(sy * sourceWidth + sx)] & 0x0F);
    }
  }
  return scaled;
}

// The first pixel where the terminal's sixel picture at the fit differs from the scaled page, as
// text; empty when none does.
std::string SixelDifference(const PixelTerminal& terminal, const PixelFit& fit, int cellWidth,
                            int cellHeight, const Page& page) {
  const std::vector<std::uint8_t> wanted = Scaled(page, fit.width, fit.height);
  const int left = fit.column * cellWidth;
  const int top = fit.row * cellHeight;
  for (int y = 0; y < fit.height; ++y) {
    for (int x = 0; x < fit.width; ++x) {
      const int colour = wanted[static_cast<std::size_t>(y * fit.width + x)];
      const int shown = terminal.RegisterAt(left + x, top + y);
      if (shown != colour || !Near(terminal.SixelAt(left + x, top + y),
                                   page.palette[static_cast<std::size_t>(colour)])) {
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": register " +
               std::to_string(shown) + ", the page's colour " + std::to_string(colour);
      }
    }
  }
  return {};
}

std::string KittyDifference(const PixelTerminal& terminal, const PixelFit& fit, const Page& page) {
  const PixelTerminal::KittyPicture* picture = terminal.Kitty(KittyEncoder::kPictureId);
  if (picture == nullptr) return "no picture";
  if (picture->width != fit.width || picture->height != fit.height ||
      picture->column != fit.column || picture->row != fit.row) {
    return "the picture is " + std::to_string(picture->width) + "x" +
           std::to_string(picture->height) + " at cell " + std::to_string(picture->column) + "," +
           std::to_string(picture->row);
  }
  const std::vector<std::uint8_t> wanted = Scaled(page, fit.width, fit.height);
  for (int y = 0; y < fit.height; ++y) {
    for (int x = 0; x < fit.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * fit.width + x);
      if (picture->pixels[at] != Packed(page.palette[wanted[at]])) {
        return "at " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  return {};
}

TEST(TerminalPixelsTest, SixelPercentagesBringBackThePalettesValuesAsNearAsAnyCan) {
  for (const int value : {0x00, 0x55, 0xAA, 0xFF}) {
    SCOPED_TRACE(value);
    const int percent = SixelPercent(static_cast<std::uint8_t>(value));
    const int back = (percent * 255 + 50) / 100;
    for (int other = 0; other <= 100; ++other) {
      EXPECT_LE(std::abs(back - value), std::abs((other * 255 + 50) / 100 - value)) << other;
    }
    EXPECT_LE(std::abs(back - value), 1);
  }
  EXPECT_EQ(SixelPercent(0), 0);
  EXPECT_EQ(SixelPercent(0xFF), 100);
}

// Every adapter's mode, its page whole in sixel and in kitty's pictures.
TEST(TerminalPixelsTest, EveryAdaptersPageComesBackInItsColours) {
  const struct {
    AdapterKind kind;
    int videoMemoryKB;
  } adapters[] = {{AdapterKind::Vga, 0},      {AdapterKind::Vga, 512}, {AdapterKind::Ega, 0},
                  {AdapterKind::Mcga, 0},     {AdapterKind::Cga, 0},   {AdapterKind::Olivetti, 0},
                  {AdapterKind::Hercules, 0}, {AdapterKind::Mono, 0}};
  for (const auto& adapter : adapters) {
    const Page page = LastPage("{Enter}1111bp22", adapter.kind, adapter.videoMemoryKB);
    SCOPED_TRACE(std::to_string(page.width) + "x" + std::to_string(page.height));
    const int columns = (page.width + 9) / 10;
    const int rows = (page.height + 19) / 20;

    SixelEncoder sixel;
    sixel.Reserve(page.width, page.height);
    PixelTerminal sixelTerminal(columns, rows, 10, 20);
    ASSERT_TRUE(sixelTerminal.Feed(
        sixel.Encode(page.pixels.data(), page.width, page.width, page.height, page.palette)))
        << sixelTerminal.Fault();
    EXPECT_EQ(SixelDifference(sixelTerminal, PixelFit{page.width, page.height, 0, 0}, 10, 20, page),
              "");

    KittyEncoder kitty;
    kitty.Reserve(page.width, page.height);
    PixelTerminal kittyTerminal(columns, rows, 10, 20);
    ASSERT_TRUE(kittyTerminal.Feed(
        kitty.Place(page.pixels.data(), page.width, page.width, page.height, page.palette)))
        << kittyTerminal.Fault();
    EXPECT_EQ(KittyDifference(kittyTerminal, PixelFit{page.width, page.height, 0, 0}, page), "");
    EXPECT_LE(kittyTerminal.LongestChunk(), 4096u);
  }
}

// libsixel's own decoder reads the same picture.
TEST(TerminalPixelsTest, Sixel2PngReadsThePageInItsColours) {
  if (FindProgram("sixel2png").empty()) GTEST_SKIP() << "sixel2png (libsixel-bin) is not installed";
  const Page page = LastPage("{Enter}bp1111", AdapterKind::Ega);
  SixelEncoder sixel;
  sixel.Reserve(page.width, page.height);
  const std::string_view picture =
      sixel.Encode(page.pixels.data(), page.width, page.width, page.height, page.palette);
  ScratchFolder folder;
  const std::string sixelPath = folder.Path("page.six");
  const std::string pngPath = folder.Path("page.png");
  std::FILE* file = std::fopen(sixelPath.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(picture.data(), 1, picture.size(), file);
  std::fclose(file);
  ASSERT_EQ(RunProcess({"sixel2png", "-i", sixelPath, "-o", pngPath}).exitStatus, 0);
  const std::optional<RgbPicture> decoded = ReadPng(pngPath);
  ASSERT_TRUE(decoded.has_value());
  ASSERT_EQ(decoded->width, page.width);
  ASSERT_EQ(decoded->height, page.height);
  int wrong = 0;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      const Rgb wanted = page.palette[page.pixels[static_cast<std::size_t>(y * page.width + x)]];
      if (!Near(Packed(decoded->At(x, y)), wanted)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(TerminalPixelsTest, ThePictureFillsTheTerminalAt4By3SharpAndCentred) {
  struct FitCase {
    const char* terminal;
    int pageWidth, pageHeight;
    TerminalPixels pixels;
    PixelFit fit;
  };
  const FitCase cases[] = {
      // 200 x 60 cells of 8 x 16: 1600 x 960; the 640 x 480 page twice its size.
      {"large, square pixels", 640, 480, {200, 60, 8, 16, 0, 0}, {1280, 960, 20, 0}},
      // The same screen as 4:3 for the 640 x 350 page's tall pixels.
      {"large, tall pixels", 640, 350, {200, 60, 8, 16, 0, 0}, {1280, 960, 20, 0}},
      // xterm's largest sixel picture, 1000 x 1000: the page at its own size.
      {"xterm's limit", 640, 480, {200, 60, 8, 16, 1000, 1000}, {640, 480, 60, 15}},
      {"xterm's limit, tall pixels", 640, 350, {200, 60, 8, 16, 1000, 1000}, {1000, 750, 37, 6}},
      // 80 x 23 cells of 8 x 16 (a row kept free): 640 x 368, so the page is shrunk.
      {"80 x 24", 640, 480, {80, 23, 8, 16, 0, 0}, {490, 368, 9, 0}},
      // 120 x 44 cells of 6 x 13, xterm's "fixed": 720 x 572.
      {"xterm's fixed font", 320, 200, {120, 44, 6, 13, 0, 0}, {720, 540, 0, 1}},
      {"a cell of unknown size", 640, 480, {80, 24, 0, 0, 0, 0}, {}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.terminal);
    const PixelFit fit = FitPixels(k4By3, c.pageWidth, c.pageHeight, c.pixels);
    EXPECT_EQ(fit, c.fit) << fit.width << "x" << fit.height << " at " << fit.column << ","
                          << fit.row;
    // Never wider or taller than the terminal.
    EXPECT_LE(fit.column * c.pixels.cellWidth + fit.width, c.pixels.columns * c.pixels.cellWidth);
    EXPECT_LE(fit.row * c.pixels.cellHeight + fit.height, c.pixels.rows * c.pixels.cellHeight);
  }
}

struct UpdateCase {
  const char* terminal;
  TerminalGraphics graphics;
  bool insideTmux;
  AdapterKind kind;
  int videoMemoryKB;
  int columns, rows, cellWidth, cellHeight;
};

// The turns, views and zooms of a run, each page composed from the part that changed: the
// terminal's picture is the page after every one, and only the first is sent whole.
TEST(TerminalPixelsTest, PartialUpdatesKeepTheTerminalsPictureThePage) {
  const UpdateCase cases[] = {
      {"sixel, larger than the page", TerminalGraphics::Sixel, false, AdapterKind::Vga, 0, 160, 60,
       8, 16},
      {"sixel, square pixels twice", TerminalGraphics::Sixel, false, AdapterKind::Vga, 512, 170, 62,
       8, 16},
      {"sixel, shrunk", TerminalGraphics::Sixel, false, AdapterKind::Ega, 0, 80, 24, 8, 15},
      {"sixel through tmux", TerminalGraphics::Sixel, true, AdapterKind::Cga, 0, 100, 30, 7, 14},
      {"kitty, larger than the page", TerminalGraphics::Kitty, false, AdapterKind::Vga, 0, 120, 45,
       10, 20},
      {"kitty, shrunk", TerminalGraphics::Kitty, false, AdapterKind::Hercules, 0, 80, 24, 9, 18},
      {"kitty through tmux", TerminalGraphics::Kitty, true, AdapterKind::Ega, 0, 100, 30, 10, 20},
  };
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.terminal);
    PixelFrameComposer composer(c.graphics, c.insideTmux);
    PixelTerminal terminal(c.columns, c.rows, c.cellWidth, c.cellHeight);
    ShownPageCopy copy;
    int pages = 0;
    int partial = 0;
    std::string fault;
    const auto show = [&](const Adapter& adapter) {
      if (!fault.empty()) return;
      const Page page = PageOf(adapter);
      if (pages == 0) {
        composer.Resize(adapter.Monitor(), page.width, page.height,
                        composer.Usable(c.columns, c.rows, c.cellWidth, c.cellHeight, 0, 0));
      }
      const std::string_view bytes =
          composer.Compose(page.pixels.data(), adapter.TakeShownPage(copy), page.palette);
      if (!terminal.Feed(bytes)) {
        fault = "page " + std::to_string(pages) + ": " + terminal.Fault();
        return;
      }
      if (pages > 0 && !bytes.empty()) {
        // A part: a sixel picture from a cell inside the picture, or a kitty frame edit.
        const bool kittyEdit = bytes.find("_Ga=f,") != std::string_view::npos;
        const bool sixelPart =
            bytes.find("\x1bP0;1;0q\"1;1;" + std::to_string(composer.Fit().width) + ";" +
                       std::to_string(composer.Fit().height) + "#") == std::string_view::npos;
        if (c.graphics == TerminalGraphics::Kitty ? kittyEdit : sixelPart) ++partial;
      }
      const std::string difference =
          c.graphics == TerminalGraphics::Kitty
              ? KittyDifference(terminal, composer.Fit(), page)
              : SixelDifference(terminal, composer.Fit(), c.cellWidth, c.cellHeight, page);
      if (!difference.empty()) fault = "page " + std::to_string(pages) + ": " + difference;
      ++pages;
    };
    RunScript("{Enter}1z2p3b4o5u6rp7", c.kind, c.videoMemoryKB, false, show);
    EXPECT_EQ(fault, "");
    EXPECT_GE(pages, 12);
    EXPECT_GE(partial, pages / 2) << "pages sent in part";
    if (c.graphics == TerminalGraphics::Kitty) {
      EXPECT_LE(terminal.LongestChunk(), 4096u);
      // kitty takes a frame edit in several chunks for one of the whole picture.
      EXPECT_EQ(terminal.ChunkedEdits(), 0);
    }
  }
}

// A plain 16-colour sixel encoder for the comparison, counting the bytes it writes: the
// palette, then each band of six rows with each colour in it as one line of sixels to the
// band's right edge, runs of more than three as repeats.
std::size_t PlainSixelBytes(const std::uint8_t* pixels, int pitch, int width, int height) {
  const auto digits = [](std::size_t value) { return std::to_string(value).size(); };
  std::size_t bytes = 3 + 4 + digits(static_cast<std::size_t>(width)) + 1 +
                      digits(static_cast<std::size_t>(height)) + 2;
  for (int colour = 0; colour < 16; ++colour) bytes += 1 + digits(colour) + 6;
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(16 * width));
  for (int top = 0; top < height; top += 6) {
    std::fill(bits.begin(), bits.end(), 0);
    for (int row = 0; row < 6 && top + row < height; ++row) {
      for (int x = 0; x < width; ++x) {
        bits[static_cast<std::size_t>((pixels[(top + row) * pitch + x] & 0x0F) * width + x)] |=
            static_cast<std::uint8_t>(1 << row);
      }
    }
    bool first = true;
    for (int colour = 0; colour < 16; ++colour) {
      const std::uint8_t* line = bits.data() + colour * width;
      if (std::all_of(line, line + width, [](std::uint8_t b) { return b == 0; })) continue;
      bytes += (first ? 0 : 1) + 1 + digits(static_cast<std::size_t>(colour));
      first = false;
      for (int x = 0; x < width;) {
        int next = x + 1;
        while (next < width && line[next] == line[x]) ++next;
        const auto run = static_cast<std::size_t>(next - x);
        bytes += run > 3 ? 2 + digits(run) : run;
        x = next;
      }
    }
    bytes += 1;
  }
  return bytes + 2;
}

// The whole movie with the perspective and binocular views: what the front end writes in sixel
// and in kitty's pictures, beside what the plain sixel encoder writes for the part of each scaled
// page that changed (bytes, not time).
TEST(TerminalPixelsTest, TheMoviesBytesStayNearAPlainSixelEncodersForWhatChanged) {
  const int columns = 120, rows = 45, cellWidth = 8, cellHeight = 16;
  PixelFrameComposer composer(TerminalGraphics::Sixel, false);
  PixelFrameComposer kitty(TerminalGraphics::Kitty, false);
  ShownPageCopy copy;
  ShownPageCopy kittyCopy;
  ShownPageCopy plainCopy;
  ScaledPage plainScaled;
  long long written = 0;
  long long kittyWritten = 0;
  long long plain = 0;
  int pages = 0;
  RunScript("{Enter}pbm", AdapterKind::Vga, 0, false, [&](const Adapter& adapter) {
    const Page page = PageOf(adapter);
    if (pages++ == 0) {
      composer.Resize(adapter.Monitor(), page.width, page.height,
                      composer.Usable(columns, rows, cellWidth, cellHeight, 0, 0));
      plainScaled.Resize(page.width, page.height, composer.Fit().width, composer.Fit().height);
      kitty.Resize(adapter.Monitor(), page.width, page.height,
                   kitty.Usable(columns, rows, cellWidth, cellHeight, 0, 0));
    }
    written += static_cast<long long>(
        composer.Compose(page.pixels.data(), adapter.TakeShownPage(copy), page.palette).size());
    kittyWritten += static_cast<long long>(
        kitty.Compose(page.pixels.data(), adapter.TakeShownPage(kittyCopy), page.palette).size());
    const PageArea area = plainScaled.Update(page.pixels.data(), adapter.TakeShownPage(plainCopy));
    if (!area.Empty()) {
      plain += static_cast<long long>(
          PlainSixelBytes(plainScaled.Pixels() + area.y * plainScaled.Width() + area.x,
                          plainScaled.Width(), area.width, area.height));
    }
  });
  ASSERT_GT(pages, 1900) << "the movie did not play";
  EXPECT_LE(static_cast<double>(written), 1.25 * static_cast<double>(plain))
      << written << " bytes beside the plain encoder's " << plain;
  // kitty's pictures (a picture a row taller: they may reach the last row) too.
  EXPECT_LE(static_cast<double>(kittyWritten), 1.25 * static_cast<double>(plain))
      << kittyWritten << " bytes of kitty's beside the plain sixel encoder's " << plain;
}

}  // namespace
