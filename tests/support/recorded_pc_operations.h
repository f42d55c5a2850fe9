// The PC's operations recorded instead of carried out: every call the program makes, in order, so
// tests can check the sequence of a frame or of start-up. Linked instead of the emulated PC.
#pragma once

#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "pc/page_lines.h"
#include "pc/video_config.h"

struct PcCall {
  std::string name;  // "SetVideoMode", "LineTo", ...
  int a = 0;
  int b = 0;
  friend bool operator==(const PcCall&, const PcCall&) = default;
  friend void PrintTo(const PcCall& call, std::ostream* out) {
    *out << call.name << "(" << call.a << ", " << call.b << ")";
  }
};

// What a MoveTo or LineTo handed on besides its pixel: the point before rounding, and for a
// LineTo the image of its line.
struct PcLineEnd {
  ExactPoint exact;
  LineImage image;
};

struct PcCallRecord {
  std::vector<PcCall> calls;
  std::vector<PcLineEnd> lineEnds;  // one for each MoveTo and LineTo, in the order of the calls
  std::vector<std::string> lines;
  std::deque<std::uint8_t> keys;  // what ReadKey returns; when empty the run ends
  // The configuration reported for each video mode number (-1: the start-up mode).
  VideoConfig config{};
  VideoConfig (*configForMode)(int mode, std::int16_t adapter) = nullptr;

  void Reset(std::int16_t adapter);
  std::vector<PcCall> Named(const std::string& name) const;
};

extern PcCallRecord Recorded;

using ConfigForMode = VideoConfig (*)(int mode, std::int16_t adapter);

// Runs the program on the recording device; returns true when it ended by its quit key. The
// device reports `configForMode` of each mode set, or pages as a VGA with 256 KB has them.
bool RunRecorded(const std::vector<std::uint8_t>& keys, std::int16_t adapter = kAdapterVga,
                 ConfigForMode configForMode = nullptr);
