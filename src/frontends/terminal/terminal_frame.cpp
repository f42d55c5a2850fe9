// Composing terminal frames from braille cells.
#include "frontends/terminal/terminal_frame.h"

#include <cstring>

namespace {

// Worst case for one cell: a cursor move, a full 24-bit colour change and the character.
constexpr std::size_t kBytesPerCell = 64;
// Room for what is written once a frame, such as the closing reset. Append does not check the
// room, so both bounds must stay above what Compose can write.
constexpr std::size_t kBytesPerFrame = 64;

}  // namespace

// Only these two exact spellings count; an unset variable or any other value gives the sixteen
// colours.
ColourDepth ColourDepthFromColorTerm(const char* colorTerm) {
  if (colorTerm != nullptr &&
      (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0)) {
    return ColourDepth::TrueColour;
  }
  return ColourDepth::Sixteen;
}

// Replacing the buffer ends the life of any view Compose returned earlier.
void FrameComposer::Resize(const PictureFit& fit) {
  fit_ = fit;
  const auto count = static_cast<std::size_t>(fit.CellCount());
  cells_.assign(count, BrailleCell{});
  shown_.assign(count, ShownCell{0, kUnknown});
  buffer_.assign(count * kBytesPerCell + kBytesPerFrame, '\0');
  shownBackground_ = kUnknown;
  allUnknown_ = true;
}

void FrameComposer::Invalidate() {
  for (ShownCell& cell : shown_) cell = ShownCell{0, kUnknown};
  shownBackground_ = kUnknown;
  allUnknown_ = true;
}

// Writes only the parameters; the caller adds the ESC [ and the m. True colours carry bit 24, so
// even black (0x1000000) is told apart from terminal colour 0.
void FrameComposer::AppendColour(Ink ink, bool background) {
  if (ink > 0xFFFFFF) {
    const unsigned rgb = ink & 0xFFFFFF;
    Append(background ? "48;2;" : "38;2;");
    AppendNumber(rgb >> 16);
    Append(";");
    AppendNumber((rgb >> 8) & 0xFF);
    Append(";");
    AppendNumber(rgb & 0xFF);
  } else {
    // Ink 3 becomes 33 or 43, and the bright ink 12 becomes 94 or 104.
    const unsigned base = ink < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
    AppendNumber(base + ink % 8);
  }
}

std::string_view FrameComposer::Compose(const std::array<Rgb, 16>& palette, ColourDepth depth,
                                        const CellArea& area) {
  used_ = 0;
  auto inkOf = [depth](Rgb colour) -> Ink {
    if (depth == ColourDepth::TrueColour) {
      return 0x1000000u | (unsigned{colour.r} << 16) | (unsigned{colour.g} << 8) | colour.b;
    }
    return static_cast<Ink>(NearestTerminalColour(colour));
  };
  std::array<Ink, 16> inks;
  for (std::size_t colour = 0; colour < inks.size(); ++colour)
    inks[colour] = inkOf(palette[colour]);
  const Ink background = inks[0];
  // A blank cell is remembered without its background, so comparing cells would miss this change
  // and all of them are forgotten instead. Invalidate also clears shownBackground_, so it has to
  // be set afterwards.
  if (background != shownBackground_) {
    Invalidate();
    shownBackground_ = background;
  }
  const CellArea looked = allUnknown_ ? CellArea{0, 0, fit_.columns, fit_.rows} : area;
  allUnknown_ = false;

  Ink currentInk = kUnknown;  // the foreground set so far in this frame
  bool attributesSet = false;
  int cursorRow = -1;
  int cursorColumn = -1;
  for (int row = looked.row; row < looked.row + looked.rows; ++row) {
    for (int column = looked.column; column < looked.column + looked.columns; ++column) {
      const auto index = static_cast<std::size_t>(row * fit_.columns + column);
      const BrailleCell cell = cells_[index];
      // A blank cell's colour is dropped, so a change of colour alone writes nothing there.
      const ShownCell wanted{cell.mask, cell.mask == 0 ? kNoInk : inks[cell.colour & 0x0F]};
      if (shown_[index] == wanted) continue;
      // Recorded as shown when composed: a frame that never reaches the terminal needs Invalidate
      // before the next.
      shown_[index] = wanted;

      // A character moves the cursor one column on, so neighbours in a row need no move; -1 forces
      // the first one.
      if (row != cursorRow || column != cursorColumn) {
        Append("\x1b[");
        AppendNumber(static_cast<unsigned>(fit_.top + row + 1));
        Append(";");
        AppendNumber(static_cast<unsigned>(fit_.left + column + 1));
        Append("H");
        cursorRow = row;
        cursorColumn = column;
      }
      const bool newInk = wanted.ink != kNoInk && wanted.ink != currentInk;
      // The first cell written resets and sets the background, for example 0;48;2;0;0;0, with its
      // ink in the same sequence. Later cells send a colour only when the ink differs, and blanks
      // never do.
      if (!attributesSet || newInk) {
        Append("\x1b[");
        if (!attributesSet) {
          Append("0;");
          AppendColour(background, true);
          attributesSet = true;
          if (newInk) Append(";");
        }
        if (newInk) {
          AppendColour(wanted.ink, false);
          currentInk = wanted.ink;
        }
        Append("m");
      }
      if (cell.mask == 0) {
        Append(" ");
      } else {
        const std::array<char, 3> glyph = BrailleUtf8(cell.mask);
        Append({glyph.data(), glyph.size()});
      }
      ++cursorColumn;
    }
  }
  // Without a changed cell nothing was set, and the frame stays empty.
  if (attributesSet) Append("\x1b[0m");
  return {buffer_.data(), used_};
}
