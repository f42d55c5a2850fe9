// The tests' terminal of pixels: a small parser of the sequences, a sixel decoder, and kitty's
// chunks gathered, base64 decoded and inflated.
#include "support/pixel_terminal.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Plays a terminal that can show pictures: it takes a stream of bytes and records what they would
// draw, stopping with a reason in fault_ at the first thing it does not accept. Feed cuts the
// stream into sequences and hands each to Csi, Sixel or KittyCommand. Csi moves the cursor, which
// the other two take as the place of a new picture, so a move must come before its picture. Sixel
// paints into the arrays read by SixelAt and RegisterAt, while KittyCommand gathers chunks,
// decodes them and keeps the pictures by id.
std::vector<int> Numbers(std::string_view text, char separator) {
  std::vector<int> numbers;
  int value = 0;
  bool any = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    } else if (c == separator) {
      numbers.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  // The last field has no separator after it and is added here. The list therefore holds at least
  // one number even for empty text, which lets callers read numbers[0]; "1;;3" gives 1, 0, 3.
  numbers.push_back(any ? value : 0);
  return numbers;
}

// Appends the decoded bytes, four letters to three bytes. "TWE=" makes the triple 0x4D6100, and
// its one padding sign drops the last byte, leaving "Ma". After a failure the bytes decoded so far
// remain in the output.
bool Base64(std::string_view text, std::string& bytes) {
  static const std::string kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (text.size() % 4 != 0) return false;
  for (std::size_t at = 0; at < text.size(); at += 4) {
    std::uint32_t triple = 0;
    int padding = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text[at + static_cast<std::size_t>(i)];
      std::uint32_t value = 0;
      if (c == '=') {
        ++padding;
      } else {
        const std::size_t found = kAlphabet.find(c);
        // Padding may only close a group, so a letter after '=' is refused.
        if (found == std::string::npos || padding > 0) return false;
        value = static_cast<std::uint32_t>(found);
      }
      triple = (triple << 6) | value;
    }
    bytes += static_cast<char>(triple >> 16);
    if (padding < 2) bytes += static_cast<char>((triple >> 8) & 0xFF);
    if (padding < 1) bytes += static_cast<char>(triple & 0xFF);
  }
  return true;
}

// The keys of a kitty command: "a=T,i=1" as key and value.
int Key(std::string_view control, char key, int otherwise) {
  for (std::size_t at = 0; at < control.size();) {
    const std::size_t comma = std::min(control.find(',', at), control.size());
    const std::string_view pair = control.substr(at, comma - at);
    if (pair.size() >= 2 && pair[0] == key && pair[1] == '=') {
      // A value of one character that is no digit comes back as its character code, so "a=T" gives
      // 'T' while "i=1" gives the number 1. Callers can compare with either kind.
      if (pair.size() == 3 && !(pair[2] >= '0' && pair[2] <= '9')) return pair[2];
      return std::atoi(std::string(pair.substr(2)).c_str());
    }
    at = comma + 1;
  }
  // Callers pass the value that an absent key stands for.
  return otherwise;
}

// The bytes 00 00 01 2C give 300. The casts to unsigned char keep a byte of 0x80 or more from
// spreading its sign over the higher bits.
std::uint32_t Big32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<unsigned char>(bytes[at + 3]);
}

// A PNG of colours from a palette (colour type 3, 1 to 8 bits a pixel, no interlace, rows with
// no filter, the only kind a picture here is made of) as 0xRRGGBB pixels; false with the reason.
bool DecodePng(const std::string& file, int& width, int& height, std::vector<std::uint32_t>& pixels,
               std::string& fault) {
  if (file.size() < 8 || file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    fault = "no PNG signature";
    return false;
  }
  int depth = 0;
  std::vector<std::uint32_t> palette;
  std::string data;
  bool ended = false;
  // A chunk takes 12 bytes besides its body: four of length, four of type and four of CRC.
  for (std::size_t at = 8; at + 12 <= file.size() && !ended;) {
    const std::uint32_t length = Big32(file, at);
    // A chunk that runs past the file leaves the loop with `ended` still false, which is reported
    // below as a PNG cut short.
    if (at + 12 + length > file.size()) break;
    const std::string type = file.substr(at + 4, 4);
    const std::string body = file.substr(at + 8, length);
    // The CRC covers the type and the body but not the length, hence the start at 4 and the 4
    // added.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(file.data() + at + 4), length + 4);
    if (crc != Big32(file, at + 8 + length)) {
      fault = "a PNG chunk with a wrong CRC: " + type;
      return false;
    }
    if (type == "IHDR") {
      width = static_cast<int>(Big32(body, 0));
      height = static_cast<int>(Big32(body, 4));
      depth = static_cast<unsigned char>(body[8]);
      if (body[9] != 3 || body[12] != 0) {
        fault = "a PNG that is not of palette colours, or interlaced";
        return false;
      }
    } else if (type == "PLTE") {
      for (std::size_t i = 0; i + 2 < body.size(); i += 3) {
        palette.push_back(static_cast<std::uint32_t>(static_cast<unsigned char>(body[i])) << 16 |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(body[i + 1])) << 8 |
                          static_cast<unsigned char>(body[i + 2]));
      }
    } else if (type == "IDAT") {
      // The image data may be split over several chunks that form one zlib stream, so they are
      // joined before inflating.
      data += body;
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  if (!ended || width <= 0 || height <= 0 || depth < 1 || depth > 8) {
    fault = "a PNG cut short or of no size";
    return false;
  }
  // One filter byte, then the pixels packed into whole bytes: 10 pixels of 4 bits take 1 + (40 +
  // 7) / 8 = 6 bytes.
  const std::size_t rowBytes = 1 + (static_cast<std::size_t>(width) * depth + 7) / 8;
  std::vector<unsigned char> rows(rowBytes * static_cast<std::size_t>(height));
  uLongf size = static_cast<uLongf>(rows.size());
  // uncompress fails when the data hold more than the buffer and reports a smaller size when they
  // hold less, so both tests together demand exactly the expected rows.
  if (uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK ||
      size != rows.size()) {
    fault = "PNG image data that does not inflate to its rows";
    return false;
  }
  pixels.assign(static_cast<std::size_t>(width * height), 0);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = rows.data() + static_cast<std::size_t>(y) * rowBytes;
    if (row[0] != 0) {
      fault = "a PNG row with a filter";
      return false;
    }
    for (int x = 0; x < width; ++x) {
      const int bit = x * depth;
      // Pixels are packed from the high bit down. At 2 bits a pixel, x = 5 begins at bit 10: byte
      // row[2], shifted right by 8 - 2 - 2 = 4, masked with 3.
      const int index = (row[1 + bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
      if (index >= static_cast<int>(palette.size())) {
        fault = "a PNG pixel outside its palette";
        return false;
      }
      pixels[static_cast<std::size_t>(y * width + x)] = palette[static_cast<std::size_t>(index)];
    }
  }
  return true;
}

}  // namespace

// A register of -1 marks a pixel that no sixel has painted, with kUnset as its colour. The second
// array takes its size from the first, so registerOf_ must stay declared before colourOf_ in the
// class.
PixelTerminal::PixelTerminal(int columns, int rows, int cellWidth, int cellHeight)
    : columns_(columns),
      rows_(rows),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      registerOf_(static_cast<std::size_t>(columns * cellWidth * rows * cellHeight), -1),
      colourOf_(registerOf_.size(), kUnset) {}

// Pixels are stored row by row across the full screen width. The position is not checked, so x and
// y must lie on the screen.
std::uint32_t PixelTerminal::SixelAt(int x, int y) const {
  return colourOf_[static_cast<std::size_t>(y * columns_ * cellWidth_ + x)];
}

int PixelTerminal::RegisterAt(int x, int y) const {
  return registerOf_[static_cast<std::size_t>(y * columns_ * cellWidth_ + x)];
}

// The pointer leads into the list of pictures, so it should not be kept across a later Feed, which
// may add or remove some.
const PixelTerminal::KittyPicture* PixelTerminal::Kitty(int id) const {
  for (const KittyPicture& picture : kitty_) {
    if (picture.id == id) return &picture;
  }
  return nullptr;
}

// Each call must hold whole sequences, as one cut off at the end is a fault. The cursor, colour
// registers and kitty chunks do carry over from one call to the next.
bool PixelTerminal::Feed(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const char c = bytes[at];
    // CAN, which makes a terminal drop an unfinished sequence; between sequences it has nothing to
    // cancel and is passed over.
    if (c == '\x18') {
      ++at;
      continue;
    }
    if (c != '\x1b' || at + 1 >= bytes.size()) {
      fault_ = "a byte outside a sequence: " + std::to_string(static_cast<unsigned char>(c));
      return false;
    }
    const char kind = bytes[at + 1];
    if (kind == '[') {
      // Parameters run up to the first byte from 0x40 to 0x7E, which names the command.
      std::size_t end = at + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
      if (end == bytes.size()) {
        fault_ = "a cut-off CSI";
        return false;
      }
      if (!Csi(bytes.substr(at + 2, end - at - 2), bytes[end])) return false;
      at = end + 1;
    } else if (kind == 'P' || kind == '_') {
      // A string up to ST; tmux's passthrough holds one with each ESC doubled.
      if (bytes.substr(at + 2).starts_with("tmux;")) {
        std::string inner;
        // Starts after ESC, the kind byte and the five characters of "tmux;".
        std::size_t i = at + 7;
        for (;; ++i) {
          if (i + 1 >= bytes.size()) {
            fault_ = "a cut-off passthrough";
            return false;
          }
          if (bytes[i] == '\x1b' && bytes[i + 1] == '\x1b') {
            inner += '\x1b';
            ++i;
          } else if (bytes[i] == '\x1b' && bytes[i + 1] == '\\') {
            break;
          } else if (bytes[i] == '\x1b') {
            fault_ = "a lone ESC in a passthrough";
            return false;
          } else {
            inner += bytes[i];
          }
        }
        // The unwrapped bytes are parsed as if they had come directly, with the same cursor and
        // pictures, and a fault inside them ends the outer call too.
        if (!Feed(inner)) return false;
        at = i + 2;
        continue;
      }
      const std::size_t end = bytes.find("\x1b\\", at + 2);
      if (end == std::string_view::npos) {
        fault_ = "a cut-off string";
        return false;
      }
      const std::string_view body = bytes.substr(at + 2, end - at - 2);
      if (kind == 'P') {
        if (!Sixel(body)) return false;
      } else {
        if (body.empty() || body[0] != 'G') {
          fault_ = "an APC that is no kitty command";
          return false;
        }
        const std::size_t semicolon = body.find(';');
        // The control part lies between the G and the semicolon: in "Gm=1;QUJD" the semicolon is
        // at 4, so three characters from 1 give "m=1". Without a semicolon all the rest is control
        // and the payload is empty.
        const std::string_view control =
            body.substr(1, semicolon == std::string_view::npos ? body.npos : semicolon - 1);
        const std::string_view payload =
            semicolon == std::string_view::npos ? std::string_view{} : body.substr(semicolon + 1);
        if (!KittyCommand(control, payload)) return false;
      }
      at = end + 2;
    } else {
      fault_ = std::string("an unknown escape ") + kind;
      return false;
    }
  }
  return true;
}

bool PixelTerminal::Csi(std::string_view body, char final) {
  if (final == 'H') {
    const std::vector<int> numbers = Numbers(body, ';');
    // Positions arrive counted from 1 and are kept from 0, with a missing or zero number read as
    // 1: "5;10" gives row 4, column 9, and empty text the top left corner.
    cursorRow_ = std::max(1, numbers[0]) - 1;
    cursorColumn_ = std::max(1, numbers.size() > 1 ? numbers[1] : 1) - 1;
    if (cursorRow_ >= rows_ || cursorColumn_ >= columns_) {
      fault_ = "the cursor moved off the screen";
      return false;
    }
    return true;
  }
  // Accepted without effect. An erase in particular leaves the recorded pixels and pictures in
  // place.
  if (final == 'm' || final == 'J' || final == 'h' || final == 'l') return true;
  fault_ = std::string("an unknown CSI ") + final;
  return false;
}

bool PixelTerminal::Sixel(std::string_view body) {
  const std::size_t q = body.find('q');
  if (q == std::string_view::npos) {
    fault_ = "a DCS that is no sixel picture";
    return false;
  }
  const std::vector<int> parameters = Numbers(body.substr(0, q), ';');
  // A second parameter of 1 leaves the pixels without a set bit as they were; with other values
  // the terminal fills them with the background.
  if (parameters.size() < 2 || parameters[1] != 1) {
    fault_ = "a sixel picture that paints its background";
    return false;
  }
  ++sixelCount_;
  const int screenWidth = columns_ * cellWidth_;
  const int screenHeight = rows_ * cellHeight_;
  const int left = cursorColumn_ * cellWidth_;
  int x = left;
  int y = cursorRow_ * cellHeight_;
  int colour = 0;
  // Paints the sixel's six bits in the column at x, top bit first; false off the screen.
  const auto paint = [&](int bits) {
    for (int row = 0; row < 6; ++row) {
      // Unset bits are passed over before the bounds test, so only dots that are really painted
      // must lie on the screen.
      if ((bits & (1 << row)) == 0) continue;
      if (x >= screenWidth || y + row >= screenHeight) {
        fault_ = "a sixel off the screen";
        return false;
      }
      const auto index = static_cast<std::size_t>((y + row) * screenWidth + x);
      registerOf_[index] = static_cast<std::int16_t>(colour);
      // The colour is copied at the time of painting, so defining the register anew later does not
      // alter pixels already drawn.
      colourOf_[index] = registers_[colour];
    }
    return true;
  };
  for (std::size_t at = q + 1; at < body.size();) {
    const char c = body[at];
    if (c == '"' || c == '#' || c == '!') {
      // The three introducers share this scan of their numbers. Those after '"' are read past and
      // not used.
      std::size_t end = at + 1;
      while (end < body.size() && ((body[end] >= '0' && body[end] <= '9') || body[end] == ';')) {
        ++end;
      }
      const std::vector<int> numbers = Numbers(body.substr(at + 1, end - at - 1), ';');
      if (c == '#') {
        // The mask keeps the register number within 0 to 255.
        colour = numbers[0] & 0xFF;
        // Only the form with a 2 and three percentages defines a colour; a shorter one such as
        // "#5" just selects the register. Registers are members, so a definition still holds in
        // the next picture.
        if (numbers.size() >= 5 && numbers[1] == 2) {
          const auto eight = [](int percent) {
            // Rounds to the nearest step of 255: 50 percent gives (12750 + 50) / 100 = 128.
            return static_cast<std::uint32_t>((percent * 255 + 50) / 100);
          };
          registers_[colour] = eight(numbers[2]) << 16 | eight(numbers[3]) << 8 | eight(numbers[4]);
        }
      } else if (c == '!') {
        if (end >= body.size() || body[end] < '?' || body[end] > '~') {
          fault_ = "a repeat of no sixel";
          return false;
        }
        // '?' stands for no dots and '~' for all six, so "!12~" fills twelve columns of the band.
        const int bits = body[end] - '?';
        for (int i = 0; i < numbers[0]; ++i, ++x) {
          if (!paint(bits)) return false;
        }
        // The scan stopped on the repeated sixel itself, which is used up here.
        ++end;
      }
      at = end;
    } else if (c == '$') {
      // Back to the left edge of the same band, so that another colour can be painted into it.
      x = left;
      ++at;
    } else if (c == '-') {
      x = left;
      // A band is six pixels high.
      y += 6;
      ++at;
    } else if (c >= '?' && c <= '~') {
      if (!paint(c - '?')) return false;
      ++x;
      ++at;
    } else {
      fault_ = std::string("an unknown byte in a sixel picture: ") + c;
      return false;
    }
  }
  return true;
}

// Handles one command, or one chunk of it. Chunks only add to the gathered data until one comes
// without m=1; then the whole payload is decoded and the action of the first chunk is carried out.
bool PixelTerminal::KittyCommand(std::string_view control, std::string_view payload) {
  // Measured on the payload as sent, before base64 is undone.
  longestChunk_ = std::max(longestChunk_, payload.size());
  // The protocol: the chunks after the first have only the m key.
  if (kittyChunked_ && control != "m=0" && control != "m=1") {
    fault_ = "a chunk after the first with keys of its own: " + std::string(control);
    return false;
  }
  // The action, id and size come only with the first chunk, so its keys are kept for when the last
  // one arrives.
  if (!kittyChunked_) kittyControl_ = std::string(control);
  kittyData_ += payload;
  // Read from this chunk, not from the kept keys, which still hold the m of the first one.
  const int more = Key(control, 'm', 0);
  if (more == 1) {
    kittyChunked_ = true;
    chunksBefore_ = true;
    return true;
  }
  // The gathering state is read and cleared before anything below can fail, so the next command
  // starts afresh.
  const bool chunked = chunksBefore_;
  chunksBefore_ = false;
  kittyChunked_ = false;
  const std::string keys = kittyControl_;
  const std::string data = kittyData_;
  kittyData_.clear();
  // Without an action key the protocol means 't', sending without showing, which is refused below.
  const int action = Key(keys, 'a', 't');
  const int id = Key(keys, 'i', 0);
  if (action == 'd') {
    // A delete without a d key, or with d=a, removes every picture; another value removes only the
    // one with the id.
    std::erase_if(kitty_,
                  [&](const KittyPicture& p) { return Key(keys, 'd', 'a') == 'a' || p.id == id; });
    return true;
  }
  if (action != 'T' && action != 'f') {
    fault_ = "an unknown kitty action";
    return false;
  }
  // RGB deflated (f=24, o=z) or a PNG (f=100).
  int width = Key(keys, 's', 0);
  int height = Key(keys, 'v', 0);
  std::string decoded;
  if (!Base64(data, decoded)) {
    fault_ = "bad base64";
    return false;
  }
  std::vector<std::uint32_t> pixels;
  // The size from the keys serves RGB data; for a PNG, DecodePng puts the size found in the file
  // in its place.
  if (Key(keys, 'f', 32) == 100) {
    if (!DecodePng(decoded, width, height, pixels, fault_)) return false;
  } else if (Key(keys, 'f', 32) == 24 && Key(keys, 'o', 0) == 'z') {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width * height * 3));
    uLongf size = static_cast<uLongf>(rgb.size());
    // The inflated data must fill width x height x 3 bytes exactly, which the loop over threes
    // below depends on.
    if (uncompress(rgb.data(), &size, reinterpret_cast<const Bytef*>(decoded.data()),
                   static_cast<uLong>(decoded.size())) != Z_OK ||
        size != rgb.size()) {
      fault_ = "a kitty payload that does not inflate to its size";
      return false;
    }
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
      pixels.push_back(static_cast<std::uint32_t>(rgb[i]) << 16 |
                       static_cast<std::uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2]);
    }
  } else {
    fault_ = "a kitty picture neither RGB deflated nor PNG";
    return false;
  }
  KittyPicture* picture = nullptr;
  if (action == 'T') {
    // Sending an id again replaces its picture, so an id occurs once in the list.
    std::erase_if(kitty_, [&](const KittyPicture& p) { return p.id == id; });
    // Placed at the cursor with its pixels still zero; the copy at the end fills them, as it does
    // for an edit.
    kitty_.push_back(
        KittyPicture{id, width, height, cursorColumn_, cursorRow_,
                     std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))});
    picture = &kitty_.back();
    // The cursor here stays put after a picture, so the command has to ask for that with C=1.
    if (Key(keys, 'C', 0) != 1) {
      fault_ = "a kitty picture that moves the cursor";
      return false;
    }
  } else {
    if (chunked) ++chunkedEdits_;
    // Kitty is a const lookup, but the picture belongs to this object, which is not const here, so
    // it may be written to.
    picture = const_cast<KittyPicture*>(Kitty(id));
    // r=1 names the picture's first frame, and X=1 asks for pixels to be replaced instead of
    // blended, which is what the copy below does.
    if (picture == nullptr || Key(keys, 'r', 0) != 1 || Key(keys, 'X', 0) != 1) {
      fault_ = "a frame edit of no picture, or not of its pixels";
      return false;
    }
  }
  // Only an edit has an offset. A new picture is filled from its corner, so the bounds test below
  // can fail only for edits.
  const int left = action == 'f' ? Key(keys, 'x', 0) : 0;
  const int top = action == 'f' ? Key(keys, 'y', 0) : 0;
  if (left + width > picture->width || top + height > picture->height) {
    fault_ = "a frame edit outside the picture";
    return false;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // In a picture 100 wide, pixel (2, 1) of an edit at (10, 4) goes to 5 * 100 + 10 + 2 = 512.
      picture->pixels[static_cast<std::size_t>((top + y) * picture->width + left + x)] =
          pixels[static_cast<std::size_t>(y * width + x)];
    }
  }
  return true;
}
