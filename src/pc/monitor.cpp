// Each card's monitor: the vertical refresh it ran each mode at, and the 4:3 screen.
#include "pc/monitor.h"

#include "pc/adapter.h"

namespace {

// The screens of all these monitors are 4:3.
constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;

// The vertical refresh, in Hz, as each card drove its monitor:
// - VGA: 70 Hz for its 400-line timing, which its text mode and its 350- and 200-line graphics
//   modes (200 lines scanned twice) use, and 60 Hz for the 480-line mode;
// - MCGA: the VGA's 400-line timing, 70 Hz, in every mode it has here;
// - EGA on its enhanced colour display, CGA and the Olivetti's CGA-type modes: 60 Hz;
// - Hercules and the monochrome display adapter: 50 Hz.
double RefreshHzOf(AdapterKind kind, int modeNumber) {
  switch (kind) {
    case AdapterKind::Vga: return modeNumber == 18 ? 60.0 : 70.0;
    case AdapterKind::Mcga: return 70.0;
    case AdapterKind::Ega:
    case AdapterKind::Cga:
    case AdapterKind::Olivetti: return 60.0;
    case AdapterKind::Hercules:
    case AdapterKind::Mono: return 50.0;
  }
  return 60.0;
}

}  // namespace

MonitorMode MonitorModeOf(AdapterKind kind, int modeNumber) {
  return MonitorMode{RefreshHzOf(kind, modeNumber), kAspectWidth, kAspectHeight};
}
