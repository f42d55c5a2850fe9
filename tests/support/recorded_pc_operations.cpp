// The PC's operations, written down instead of done.
#include "support/recorded_pc_operations.h"

#include "control/driver.h"
#include "frontends/front_end.h"
#include "pc/pc_operations.h"

// The program's PC calls land here and are appended to this one shared record instead of touching
// a screen. Most return a fixed value; GetVideoConfig and ReadKey feed the program from the
// record's configuration and key queue. RunRecorded resets the record, loads the keys and runs the
// program, so a test must read the results before the next run wipes them.
PcCallRecord Recorded;

namespace {

// A plausible configuration per mode: pages as a VGA with 256 KB has them.
VideoConfig StandardConfig(int mode, std::int16_t adapter) {
  // A mode not listed, -1 among them, gets 8 pages and keeps a pixel size of 0 x 0.
  VideoConfig c{};
  c.adapter = adapter;
  c.videoMode = static_cast<std::int16_t>(mode);
  switch (mode) {
    case 18: c.pixelWidth = 640, c.pixelHeight = 480, c.pageCount = 1; break;
    case 16: c.pixelWidth = 640, c.pixelHeight = 350, c.pageCount = 2; break;
    case 4: c.pixelWidth = 320, c.pixelHeight = 200, c.pageCount = 1; break;
    case 6: c.pixelWidth = 640, c.pixelHeight = 200, c.pageCount = 1; break;
    default: c.pageCount = 8; break;
  }
  return c;
}

void Record(const char* name, int a = 0, int b = 0) { Recorded.calls.push_back({name, a, b}); }

}  // namespace

void PcCallRecord::Reset(std::int16_t adapter) {
  calls.clear();
  lineEnds.clear();
  lines.clear();
  keys.clear();
  configForMode = StandardConfig;
  // configForMode has to be set first, since the start-up configuration comes from calling it with
  // -1.
  config = configForMode(-1, adapter);
}

std::vector<PcCall> PcCallRecord::Named(const std::string& name) const {
  std::vector<PcCall> found;
  for (const auto& call : calls) {
    if (call.name == name) found.push_back(call);
  }
  return found;
}

bool RunRecorded(const std::vector<std::uint8_t>& keys, std::int16_t adapter,
                 ConfigForMode configForMode) {
  Recorded.Reset(adapter);
  if (configForMode != nullptr) {
    // Reset has just installed StandardConfig, so a caller's function replaces it here and the
    // start-up configuration is worked out again.
    Recorded.configForMode = configForMode;
    Recorded.config = configForMode(-1, adapter);
  }
  Recorded.keys.assign(keys.begin(), keys.end());
  try {
    RunProgram();
    return true;
  } catch (const RunEnded&) {
    // Only RunEnded, thrown by ReadKey, counts as running out of keys; any other exception goes on
    // to the test.
    return false;
  }
}

std::int16_t SetVideoMode(std::int16_t mode) {
  Record("SetVideoMode", mode);
  // The adapter number is carried over from the current configuration, so a mode change never
  // alters it.
  Recorded.config = Recorded.configForMode(mode, Recorded.config.adapter);
  return 1;
}
void GetVideoConfig(VideoConfig& config) {
  Record("GetVideoConfig");
  config = Recorded.config;
}
std::int32_t SetBackgroundColour(std::int32_t colour) {
  Record("SetBackgroundColour", colour);
  return 0;
}
std::int16_t SelectPalette(std::int16_t palette) {
  Record("SelectPalette", palette);
  return 0;
}
std::int16_t SetActivePage(std::int16_t page) {
  Record("SetActivePage", page);
  return 0;
}
std::int16_t SetVisualPage(std::int16_t page) {
  Record("SetVisualPage", page);
  return 0;
}
std::int16_t SetColour(std::int16_t colour) {
  Record("SetColour", colour);
  return 0;
}
void MoveTo(std::int16_t x, std::int16_t y, const ExactPoint& exact) {
  Record("MoveTo", x, y);
  // A move draws nothing, so Ordinary only fills the field and keeps lineEnds in step with the
  // calls.
  Recorded.lineEnds.push_back({exact, LineImage::Ordinary});
}
void LineTo(std::int16_t x, std::int16_t y, const ExactPoint& exact, LineImage image) {
  Record("LineTo", x, y);
  Recorded.lineEnds.push_back({exact, image});
}
void SetLineDepth(const LineDepth& depth) { Record("SetLineDepth", depth.near, depth.far); }
void ClearScreen(std::int16_t area) { Record("ClearScreen", area); }
void ClearTextScreen() { Record("ClearTextScreen"); }
void WriteLine(std::string_view text) {
  Record("WriteLine");
  Recorded.lines.emplace_back(text);
}
std::uint8_t ReadKey() {
  Record("ReadKey");
  // The call is recorded before the throw, so a run that runs out of keys ends with an unanswered
  // ReadKey.
  if (Recorded.keys.empty()) throw RunEnded{};
  const std::uint8_t key = Recorded.keys.front();
  Recorded.keys.pop_front();
  return key;
}
