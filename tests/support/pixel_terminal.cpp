// The tests' terminal of pixels: a small parser of the sequences, a sixel decoder, and kitty's
// chunks gathered, base64 decoded and inflated.
#include "support/pixel_terminal.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace {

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
  numbers.push_back(any ? value : 0);
  return numbers;
}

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
      if (pair.size() == 3 && !(pair[2] >= '0' && pair[2] <= '9')) return pair[2];
      return std::atoi(std::string(pair.substr(2)).c_str());
    }
    at = comma + 1;
  }
  return otherwise;
}

}  // namespace

PixelTerminal::PixelTerminal(int columns, int rows, int cellWidth, int cellHeight)
    : columns_(columns),
      rows_(rows),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      registerOf_(static_cast<std::size_t>(columns * cellWidth * rows * cellHeight), -1),
      colourOf_(registerOf_.size(), kUnset) {}

std::uint32_t PixelTerminal::SixelAt(int x, int y) const {
  return colourOf_[static_cast<std::size_t>(y * columns_ * cellWidth_ + x)];
}

int PixelTerminal::RegisterAt(int x, int y) const {
  return registerOf_[static_cast<std::size_t>(y * columns_ * cellWidth_ + x)];
}

const PixelTerminal::KittyPicture* PixelTerminal::Kitty(int id) const {
  for (const KittyPicture& picture : kitty_) {
    if (picture.id == id) return &picture;
  }
  return nullptr;
}

bool PixelTerminal::Feed(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const char c = bytes[at];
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
    cursorRow_ = std::max(1, numbers[0]) - 1;
    cursorColumn_ = std::max(1, numbers.size() > 1 ? numbers[1] : 1) - 1;
    if (cursorRow_ >= rows_ || cursorColumn_ >= columns_) {
      fault_ = "the cursor moved off the screen";
      return false;
    }
    return true;
  }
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
  for (std::size_t at = q + 1; at < body.size();) {
    const char c = body[at];
    if (c == '"' || c == '#' || c == '!') {
      std::size_t end = at + 1;
      while (end < body.size() && ((body[end] >= '0' && body[end] <= '9') || body[end] == ';')) {
        ++end;
      }
      const std::vector<int> numbers = Numbers(body.substr(at + 1, end - at - 1), ';');
      if (c == '#') {
        colour = numbers[0] & 0xFF;
        if (numbers.size() >= 5 && numbers[1] == 2) {
          const auto eight = [](int percent) {
            return static_cast<std::uint32_t>((percent * 255 + 50) / 100);
          };
          registers_[colour] = eight(numbers[2]) << 16 | eight(numbers[3]) << 8 | eight(numbers[4]);
        }
      } else if (c == '!') {
        if (end >= body.size() || body[end] < '?' || body[end] > '~') {
          fault_ = "a repeat of no sixel";
          return false;
        }
        const int bits = body[end] - '?';
        for (int i = 0; i < numbers[0]; ++i, ++x) {
          for (int row = 0; row < 6; ++row) {
            if ((bits & (1 << row)) == 0) continue;
            if (x >= screenWidth || y + row >= screenHeight) {
              fault_ = "a sixel off the screen";
              return false;
            }
            const auto index = static_cast<std::size_t>((y + row) * screenWidth + x);
            registerOf_[index] = static_cast<std::int16_t>(colour);
            colourOf_[index] = registers_[colour];
          }
        }
        ++end;
      }
      at = end;
    } else if (c == '$') {
      x = left;
      ++at;
    } else if (c == '-') {
      x = left;
      y += 6;
      ++at;
    } else if (c >= '?' && c <= '~') {
      const int bits = c - '?';
      for (int row = 0; row < 6; ++row) {
        if ((bits & (1 << row)) == 0) continue;
        if (x >= screenWidth || y + row >= screenHeight) {
          fault_ = "a sixel off the screen";
          return false;
        }
        const auto index = static_cast<std::size_t>((y + row) * screenWidth + x);
        registerOf_[index] = static_cast<std::int16_t>(colour);
        colourOf_[index] = registers_[colour];
      }
      ++x;
      ++at;
    } else {
      fault_ = std::string("an unknown byte in a sixel picture: ") + c;
      return false;
    }
  }
  return true;
}

bool PixelTerminal::KittyCommand(std::string_view control, std::string_view payload) {
  longestChunk_ = std::max(longestChunk_, payload.size());
  // The protocol: the chunks after the first have only the m key.
  if (kittyChunked_ && control != "m=0" && control != "m=1") {
    fault_ = "a chunk after the first with keys of its own: " + std::string(control);
    return false;
  }
  if (!kittyChunked_) kittyControl_ = std::string(control);
  kittyData_ += payload;
  const int more = Key(control, 'm', 0);
  if (more == 1) {
    kittyChunked_ = true;
    chunksBefore_ = true;
    return true;
  }
  const bool chunked = chunksBefore_;
  chunksBefore_ = false;
  kittyChunked_ = false;
  const std::string keys = kittyControl_;
  const std::string data = kittyData_;
  kittyData_.clear();
  const int action = Key(keys, 'a', 't');
  const int id = Key(keys, 'i', 0);
  if (action == 'd') {
    std::erase_if(kitty_,
                  [&](const KittyPicture& p) { return Key(keys, 'd', 'a') == 'a' || p.id == id; });
    return true;
  }
  if (action != 'T' && action != 'f') {
    fault_ = "an unknown kitty action";
    return false;
  }
  if (Key(keys, 'f', 32) != 24 || Key(keys, 'o', 0) != 'z') {
    fault_ = "a kitty picture not RGB deflated";
    return false;
  }
  const int width = Key(keys, 's', 0);
  const int height = Key(keys, 'v', 0);
  std::string deflated;
  if (!Base64(data, deflated)) {
    fault_ = "bad base64";
    return false;
  }
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width * height * 3));
  uLongf size = static_cast<uLongf>(rgb.size());
  if (uncompress(rgb.data(), &size, reinterpret_cast<const Bytef*>(deflated.data()),
                 static_cast<uLong>(deflated.size())) != Z_OK ||
      size != rgb.size()) {
    fault_ = "a kitty payload that does not inflate to its size";
    return false;
  }
  KittyPicture* picture = nullptr;
  if (action == 'T') {
    std::erase_if(kitty_, [&](const KittyPicture& p) { return p.id == id; });
    kitty_.push_back(
        KittyPicture{id, width, height, cursorColumn_, cursorRow_,
                     std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))});
    picture = &kitty_.back();
    if (Key(keys, 'C', 0) != 1) {
      fault_ = "a kitty picture that moves the cursor";
      return false;
    }
  } else {
    if (chunked) ++chunkedEdits_;
    picture = const_cast<KittyPicture*>(Kitty(id));
    if (picture == nullptr || Key(keys, 'r', 0) != 1 || Key(keys, 'X', 0) != 1) {
      fault_ = "a frame edit of no picture, or not of its pixels";
      return false;
    }
  }
  const int left = action == 'f' ? Key(keys, 'x', 0) : 0;
  const int top = action == 'f' ? Key(keys, 'y', 0) : 0;
  if (left + width > picture->width || top + height > picture->height) {
    fault_ = "a frame edit outside the picture";
    return false;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = rgb.data() + (y * width + x) * 3;
      picture->pixels[static_cast<std::size_t>((top + y) * picture->width + left + x)] =
          static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
  }
  return true;
}
