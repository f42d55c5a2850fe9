// Clipped lines: exactly the on-page pixels of the unclipped line, whatever the end points.
#include "pc/line_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// Compares two accounts of the same line. Drawn lets DrawClippedLine work on a blank page and
// collects the lit pixels; OnPageOfWholeLine walks the full line by exact integer arithmetic and
// keeps what falls on the page. Equal sets mean that clipping neither moved, lost nor added a
// pixel. The last test uses larger pages and checks the pixels in place instead of building sets.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Every pixel of the whole line, computed step by step from the closed form: along the major
// axis, step i lies round(i * minor / major) off the start on the minor axis, halves rounded up.
template <typename Visit>
void WalkWholeLine(int x0, int y0, int x1, int y1, Visit visit) {
  // Wide integers are needed for the product below: with differences of 65535, 2 * i * minor
  // reaches about 8.6 billion, beyond 32 bits.
  const long long dx = std::llabs(static_cast<long long>(x1) - x0);
  const long long dy = std::llabs(static_cast<long long>(y1) - y0);
  const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  const long long major = std::max(dx, dy);
  for (long long i = 0; i <= major; ++i) {
    // Adding major before dividing by 2 * major rounds halves away from the start. From (0, 0) to
    // (4, 2) the offsets are 0, 1, 1, 2, 2. The direction therefore matters: this line passes (3,
    // 2), but walked from (4, 2) it passes (3, 1). A single point has major 0 and must skip the
    // division.
    const long long minorOffset = major == 0 ? 0 : (2 * i * std::min(dx, dy) + major) / (2 * major);
    if (dx >= dy) {
      visit(static_cast<int>(x0 + sx * i), static_cast<int>(y0 + sy * minorOffset));
    } else {
      visit(static_cast<int>(x0 + sx * minorOffset), static_cast<int>(y0 + sy * i));
    }
  }
}

std::vector<std::pair<int, int>> WholeLine(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> pixels;
  WalkWholeLine(x0, y0, x1, y1, [&](int x, int y) { pixels.emplace_back(x, y); });
  return pixels;
}

std::set<std::pair<int, int>> OnPageOfWholeLine(int x0, int y0, int x1, int y1) {
  std::set<std::pair<int, int>> kept;
  // Filters during the walk, so a line of 65536 pixels stores no more than its part on the page.
  WalkWholeLine(x0, y0, x1, y1, [&](int x, int y) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) kept.insert({x, y});
  });
  return kept;
}

std::set<std::pair<int, int>> Drawn(int x0, int y0, int x1, int y1) {
  std::vector<std::uint8_t> page(kWidth * kHeight, 0);
  DrawClippedLine(page.data(), kWidth, kHeight, x0, y0, x1, y1, 7);
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (page[static_cast<std::size_t>(y * kWidth + x)] != 0) lit.insert({x, y});
    }
  }
  return lit;
}

}  // namespace

TEST(LineRaster, LightsBothEndPointsAndAConnectedRun) {
  // Pairing the list with itself gives both directions of each line and also single points;
  // several ends lie on the page's borders.
  const std::vector<std::pair<int, int>> ends = {{3, 4}, {60, 40}, {10, 47}, {0, 0}, {63, 0}};
  for (auto [x0, y0] : ends) {
    for (auto [x1, y1] : ends) {
      const auto lit = Drawn(x0, y0, x1, y1);
      EXPECT_TRUE(lit.count({x0, y0}) && lit.count({x1, y1}));
      const auto whole = WholeLine(x0, y0, x1, y1);
      EXPECT_EQ(lit.size(), whole.size());
      for (std::size_t i = 1; i < whole.size(); ++i) {
        EXPECT_LE(std::abs(whole[i].first - whole[i - 1].first), 1);
        EXPECT_LE(std::abs(whole[i].second - whole[i - 1].second), 1);
      }
    }
  }
  EXPECT_EQ(Drawn(5, 5, 5, 5), (std::set<std::pair<int, int>>{{5, 5}}));
}

TEST(LineRaster, ClippingNeverBendsOrShiftsALine) {
  // A fixed seed makes a failure repeatable.
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> near(-40, 110);
  std::uniform_int_distribution<int> far(-32768, 32767);
  std::bernoulli_distribution farOff(0.3);
  for (int i = 0; i < 5000; ++i) {
    // Each coordinate is chosen separately, so a line can be far off in one direction and close to
    // the page in the other.
    auto pick = [&] { return farOff(random) ? far(random) : near(random); };
    const int x0 = pick(), y0 = pick(), x1 = pick(), y1 = pick();
    ASSERT_EQ(Drawn(x0, y0, x1, y1), OnPageOfWholeLine(x0, y0, x1, y1))
        << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
  }
}

TEST(LineRaster, HandlesTheExtremesOfSixteenBitCoordinates) {
  // In the third line the row changes from 20 to 21 at step 32768, which is column 0, right at the
  // page's edge. The last two lines stop one column short of the page on either side and must
  // light nothing.
  const int extremes[][4] = {{-32768, -32768, 32767, 32767},
                             {32767, -32768, -32768, 32767},
                             {-32768, 20, 32767, 21},
                             {30, -32768, 31, 32767},
                             {-32768, 0, -1, 0},
                             {64, 0, 32767, 47}};
  for (const auto& e : extremes) {
    EXPECT_EQ(Drawn(e[0], e[1], e[2], e[3]), OnPageOfWholeLine(e[0], e[1], e[2], e[3]));
  }
}

// Lines wholly on the page take their own road: every slope and length on pages wide and tall
// enough for lines beyond the tabled lengths, exactly the closed form's pixels.
TEST(LineRaster, LinesWhollyOnThePageAreTheWholeLine) {
  struct Page {
    int width, height;
  };
  std::mt19937 random(1970);
  for (const Page page : {Page{640, 350}, Page{3000, 40}, Page{40, 3000}}) {
    std::uniform_int_distribution<int> x(0, page.width - 1), y(0, page.height - 1);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(page.width * page.height));
    for (int i = 0; i < 1500; ++i) {
      const int x0 = x(random), y0 = y(random);
      // Short lines as often as long ones, and the straight and diagonal ones.
      const int x1 = i % 2 == 0 ? x(random) : std::clamp(x0 + (i % 7) - 3, 0, page.width - 1);
      const int y1 = i % 3 == 0   ? y0
                     : i % 5 == 0 ? std::clamp(y0 + (x1 - x0), 0, page.height - 1)
                                  : y(random);
      // The buffer is reused, so the previous line has to be wiped or it would add to the count.
      std::fill(pixels.begin(), pixels.end(), 0);
      DrawClippedLine(pixels.data(), page.width, page.height, x0, y0, x1, y1, 7);
      bool allLit = true;
      WalkWholeLine(x0, y0, x1, y1, [&](int px, int py) {
        allLit = allLit && pixels[static_cast<std::size_t>(py * page.width + px)] == 7;
      });
      // The walk shows that no pixel is missing, and the equal count shows that there are no extra
      // ones.
      const auto lit = static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), 7));
      ASSERT_TRUE(allLit && lit == WholeLine(x0, y0, x1, y1).size())
          << page.width << "x" << page.height << ": (" << x0 << ", " << y0 << ") to (" << x1 << ", "
          << y1 << ")";
    }
  }
}
