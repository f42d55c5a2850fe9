// SVG output: a text document of lines (or rectangles of pixels, or text rows), written at once.
#include "files/svg_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "files/output_file.h"

namespace {

// The groups in the order they are drawn: what the colour precedence shows on top comes last.
constexpr std::array<LineImage, 3> kImageOrder = {LineImage::Ordinary, LineImage::Second,
                                                  LineImage::Axes};

const char* ImageName(LineImage image) {
  switch (image) {
    case LineImage::Ordinary: return "image";
    case LineImage::Second: return "second-image";
    case LineImage::Axes: return "axes";
  }
  return "image";
}

void Append(std::string& out, const char* format, auto... values) {
  std::array<char, 256> buffer{};
  const int length = std::snprintf(buffer.data(), buffer.size(), format, values...);
  if (length > 0) out.append(buffer.data(), static_cast<std::size_t>(length));
}

// Two decimals, without a "-0.00".
double Rounded(double value) {
  const double hundredths = std::round(value * 100.0) / 100.0;
  return hundredths == 0.0 ? 0.0 : hundredths;
}

// The relative luminance of a colour, as the contrast between colours is reckoned for reading.
double Luminance(Rgb rgb) {
  const auto linear = [](std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb.r) + 0.7152 * linear(rgb.g) + 0.0722 * linear(rgb.b);
}

// On paper: the colour as it is where it reads on white (a contrast of 4.5 to 1 or more, as
// text wants), else the lightest shade of it that does.
Rgb OnPaper(Rgb rgb) {
  constexpr double kContrast = 4.5;
  for (int keep = 255; keep > 0; --keep) {
    const auto shade = [keep](std::uint8_t channel) {
      return static_cast<std::uint8_t>((channel * keep + 127) / 255);
    };
    const Rgb darker{shade(rgb.r), shade(rgb.g), shade(rgb.b)};
    if ((1.0 + 0.05) / (Luminance(darker) + 0.05) >= kContrast) return darker;
  }
  return Rgb{0, 0, 0};
}

Rgb ColourRgb(const SvgPicture& svg, int number) {
  const IndexedPicture& picture = svg.picture;
  const Rgb rgb = number < picture.colours ? picture.palette[number] : Rgb{0, 0, 0};
  if (!svg.paper) return rgb;
  return number == 0 ? Rgb{0xFF, 0xFF, 0xFF} : OnPaper(rgb);
}

std::string Hex(Rgb rgb) {
  std::string out;
  Append(out, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
  return out;
}

std::string Colour(const SvgPicture& svg, int number) { return Hex(ColourRgb(svg, number)); }

// A shaded line's end: its two colours blended by the end's nearness.
std::string DepthColour(const SvgPicture& svg, const LineDepth& depth, float nearness) {
  return Hex(BlendByNearness(ColourRgb(svg, depth.near), ColourRgb(svg, depth.far), nearness));
}

// The height of the monitor's shape for `width` pixels of the page.
int ShownHeight(int width, const MonitorMode& monitor) {
  return width * monitor.aspectHeight / monitor.aspectWidth;
}

// `pages` pages of the monitor's shape side by side, in a viewBox of `height` units.
void Header(std::string& out, int width, double height, const MonitorMode& monitor, double origin,
            int pages) {
  const int shownHeight = ShownHeight(width / pages, monitor);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  Append(out,
         "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%d\" height=\"%d\" "
         "viewBox=\"%g %g %d %g\" preserveAspectRatio=\"none\">\n",
         width, shownHeight, origin, origin, width, height);
}

// The page's lines are drawn in units of the monitor's shape, so that a stroke has one width
// whichever way it runs: x as the page's pixels, y stretched by `yScale`, both with the page's
// edges where they were (the centre of pixel (0, 0) at (0, 0) on a page of square pixels).
struct LineScale {
  double yScale;
  double Y(double y) const { return yScale == 1.0 ? y : (y + 0.5) * yScale - 0.5; }
};

// The lines of the images in `order`, a group for each with `prefix` before its name; those of
// `recoloured` in `colour` when that is not negative.
template <std::size_t N>
void Lines(std::string& out, const SvgPicture& svg, const LineScale& scale,
           const std::array<LineImage, N>& order, const char* prefix = "",
           LineImage recoloured = LineImage::Second, int pairColour = -1) {
  int shaded = 0;
  for (const LineImage image : order) {
    bool opened = false;
    int colour = -1;
    for (const PageLine& line : svg.lines) {
      if (line.image != image) continue;
      const int lineColour = image == recoloured && pairColour >= 0 ? pairColour : line.colour;
      if (!opened) {
        Append(out, "<g id=\"%s%s\" fill=\"none\" stroke-width=\"1\" stroke-linecap=\"round\">\n",
               prefix, ImageName(image));
        opened = true;
      }
      if (lineColour != colour) {
        if (colour >= 0) out += "</g>\n";
        colour = lineColour;
        Append(out, "<g stroke=\"%s\">\n", Colour(svg, colour).c_str());
      }
      const double x1 = Rounded(line.from.x), y1 = Rounded(scale.Y(line.from.y));
      const double x2 = Rounded(line.to.x), y2 = Rounded(scale.Y(line.to.y));
      if (line.depth.Shaded() && lineColour == line.colour) {
        const std::string start = DepthColour(svg, line.depth, line.depth.from);
        const std::string end = DepthColour(svg, line.depth, line.depth.to);
        if (start == end) {
          Append(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\"/>\n", x1,
                 y1, x2, y2, start.c_str());
          continue;
        }
        // Shaded by depth: its own gradient along it, from one end's colour to the other's.
        Append(out,
               "<linearGradient id=\"%sdepth-%d\" gradientUnits=\"userSpaceOnUse\" x1=\"%.2f\" "
               "y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"><stop stop-color=\"%s\"/>"
               "<stop offset=\"1\" stop-color=\"%s\"/></linearGradient>\n",
               prefix, shaded, x1, y1, x2, y2, start.c_str(), end.c_str());
        Append(
            out,
            "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"url(#%sdepth-%d)\"/>\n",
            x1, y1, x2, y2, prefix, shaded);
        ++shaded;
        continue;
      }
      Append(out, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", x1, y1, x2, y2);
    }
    if (colour >= 0) out += "</g>\n";
    if (opened) out += "</g>\n";
  }
}

// The two halves of the pair side by side, each one image and the axes.
void PairLines(std::string& out, const SvgPicture& svg, const LineScale& scale) {
  int pairColour = -1;
  for (const PageLine& line : svg.lines) {
    if (line.image == LineImage::Ordinary) {
      pairColour = line.colour;
      break;
    }
  }
  // Each half is cut at its page's edges, as the page cuts the lines drawn on it.
  Append(out,
         "<clipPath id=\"half\"><rect x=\"-0.5\" y=\"-0.5\" width=\"%d\" height=\"%g\"/>"
         "</clipPath>\n",
         svg.picture.width, svg.picture.height * scale.yScale);
  for (std::size_t side = 0; side < 2; ++side) {
    const LineImage image = (*svg.halves)[side];
    if (side == 0) {
      out += "<g id=\"left-half\" clip-path=\"url(#half)\">\n";
    } else {
      Append(out, "<g id=\"right-half\" transform=\"translate(%d 0)\" clip-path=\"url(#half)\">\n",
             svg.picture.width);
    }
    Lines(out, svg, scale, std::array<LineImage, 2>{image, LineImage::Axes},
          side == 0 ? "left-" : "right-", image, pairColour);
    out += "</g>\n";
  }
}

// The page's pixels as one rectangle for each run of a colour along a row.
void Pixels(std::string& out, const SvgPicture& svg) {
  const IndexedPicture& picture = svg.picture;
  out += "<g id=\"pixels\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.width;
    for (int x = 0; x < picture.width;) {
      const int colour = row[x];
      int end = x + 1;
      while (end < picture.width && row[end] == colour) ++end;
      if (colour != 0) {
        Append(out, "<rect x=\"%g\" y=\"%g\" width=\"%d\" height=\"1\" fill=\"%s\"/>\n", x - 0.5,
               y - 0.5, end - x, Colour(svg, colour).c_str());
      }
      x = end;
    }
  }
  out += "</g>\n";
}

void Text(std::string& out, const SvgPicture& svg) {
  const int cellWidth = svg.picture.width / TextScreen::kColumns;
  const int cellHeight = svg.picture.height / TextScreen::kRows;
  // Common monospace fonts advance 0.6 em a character: a row then fits its cells also where
  // textLength is not followed.
  Append(out, "<g id=\"text\" font-family=\"monospace\" font-size=\"%.2f\" fill=\"%s\">\n",
         std::min(static_cast<double>(cellHeight), cellWidth / 0.6), Colour(svg, 7).c_str());
  for (int row = 0; row < TextScreen::kRows; ++row) {
    std::string_view text = svg.text->Row(row);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) continue;
    // Leading blanks become the text's place, which no renderer collapses.
    const auto indent = static_cast<int>(text.find_first_not_of(' '));
    text.remove_prefix(static_cast<std::size_t>(indent));
    // The baseline sits where the card's fonts have it, a fifth of the cell above its bottom.
    Append(out,
           "<text xml:space=\"preserve\" x=\"%d\" y=\"%d\" textLength=\"%d\" "
           "lengthAdjust=\"spacingAndGlyphs\">",
           indent * cellWidth, row * cellHeight + cellHeight * 4 / 5,
           static_cast<int>(text.size()) * cellWidth);
    for (const char c : text) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
          // Only printable ASCII is sure to be the character the card shows.
          out += c >= 0x20 && c < 0x7F ? c : '?';
          break;
      }
    }
    out += "</text>\n";
  }
  out += "</g>\n";
}

}  // namespace

SvgPicture LastSvgPicture(const Adapter& adapter) {
  const GraphicsMode* shown = adapter.ShownMode();
  return SvgPicture{adapter.LastPicture(), adapter.ShownLines(),
                    shown == nullptr ? &adapter.Text() : nullptr,
                    MonitorModeOf(adapter.Kind(), shown == nullptr ? -1 : shown->number)};
}

std::string SvgText(const SvgPicture& svg) {
  const IndexedPicture& picture = svg.picture;
  std::string out;
  out.reserve(svg.text != nullptr || !svg.lines.complete ? 8192 : 96 * (svg.lines.count + 16));
  // Text cells start at 0; pixel centres lie at whole numbers.
  const double origin = svg.text != nullptr ? 0.0 : -0.5;
  const bool lines = svg.text == nullptr && svg.lines.complete;
  const bool pair = lines && svg.halves.has_value();
  const int width = pair ? 2 * picture.width : picture.width;
  const double height = lines ? ShownHeight(picture.width, svg.monitor) : picture.height;
  const LineScale scale{height / picture.height};
  Header(out, width, height, svg.monitor, origin, pair ? 2 : 1);
  Append(out, "<rect x=\"%g\" y=\"%g\" width=\"%d\" height=\"%g\" fill=\"%s\"/>\n", origin, origin,
         width, height, Colour(svg, 0).c_str());
  if (svg.text != nullptr) {
    Text(out, svg);
  } else if (pair) {
    PairLines(out, svg, scale);
  } else if (lines) {
    Lines(out, svg, scale, kImageOrder);
  } else {
    Pixels(out, svg);
  }
  out += "</svg>\n";
  return out;
}

bool WriteSvg(const std::string& path, const SvgPicture& picture, std::string& error) {
  return WriteWholeFile(path, SvgText(picture), error);
}
