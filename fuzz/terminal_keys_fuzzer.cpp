// Fuzzes the terminal's key decoder: the first byte seeds where the input is cut into reads, the
// rest is what the terminal sends. However the bytes are cut into reads, the decoder gives the
// same inputs as for all of them at once; it never gives more inputs than bytes, never a key
// that is 0 with no scan code after it, and after a pause it waits for nothing. The terminal's
// replies to the start-up queries, coming in between two inputs, change none of them.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <vector>

#include "frontends/terminal/terminal_keys.h"

namespace {

void Take(const DecodedInputs& decoded, std::vector<TerminalInput>& inputs) {
  if (decoded.count < 0 || decoded.count > static_cast<int>(decoded.inputs.size())) std::abort();
  for (int i = 0; i < decoded.count; ++i) {
    const TerminalInput& input = decoded.inputs[static_cast<std::size_t>(i)];
    if (input.kind == TerminalInputKind::Key && input.key.code == 0 && input.key.scan == 0) {
      std::abort();
    }
    inputs.push_back(input);
  }
}

// Feeds one read's bytes, as the terminal front end does.
void Read(TerminalKeyDecoder& decoder, const std::uint8_t* bytes, std::size_t count,
          std::vector<TerminalInput>& inputs) {
  for (std::size_t i = 0; i < count; ++i) Take(decoder.Feed(bytes[i]), inputs);
}

// Ends the input with a pause: whatever is still waiting expires.
void Pause(TerminalKeyDecoder& decoder, std::vector<TerminalInput>& inputs) {
  Take(decoder.Expire(), inputs);
  if (decoder.Pending()) std::abort();
}

// Replies terminals send to the front end's queries.
constexpr std::string_view kReplies[] = {
    "\x1b[?63;1;2;3;4;6;8;9;15;16;22;29c",
    "\x1b[?1;2c",
    "\x1b[?1;0;256S",
    "\x1b[?2;0;1000;1000S",
    "\x1b[4;350;640t",
    "\x1b[6;15;8t",
    "\x1b_Gi=31;OK\x1b\\",
    "\x1b_Gi=31;EINVAL:bad\x07",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t* bytes = data + 1;
  const std::size_t count = size - 1;

  std::vector<TerminalInput> whole;
  TerminalKeyDecoder once;
  Read(once, bytes, count, whole);
  Pause(once, whole);
  if (whole.size() > count) std::abort();

  // Reads of 1 to 8 bytes, their lengths drawn from the first byte.
  std::vector<TerminalInput> split;
  TerminalKeyDecoder pieces;
  std::uint32_t seed = data[0] * 2654435761u + 1;
  for (std::size_t at = 0; at < count;) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t length = std::min<std::size_t>(1 + (seed >> 16) % 8, count - at);
    Read(pieces, bytes + at, length, split);
    at += length;
  }
  Pause(pieces, split);
  if (split != whole) std::abort();

  // The same bytes with a reply wherever the decoder waits for nothing, drawn from the seed.
  std::vector<TerminalInput> answered;
  TerminalKeyDecoder between;
  for (std::size_t at = 0; at <= count; ++at) {
    seed = seed * 1103515245u + 12345u;
    if (!between.Pending() && (seed >> 16) % 4 == 0) {
      const std::string_view reply = kReplies[(seed >> 20) % std::size(kReplies)];
      for (const char byte : reply) {
        Take(between.Feed(static_cast<std::uint8_t>(byte)), answered);
      }
    }
    if (at < count) Read(between, bytes + at, 1, answered);
  }
  Pause(between, answered);
  if (answered != whole) std::abort();
  return 0;
}
