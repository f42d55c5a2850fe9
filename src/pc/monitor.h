// The emulated monitor: how often it shows a new picture in each video mode of each card, and the
// shape of the picture on its screen. Front ends pace the pictures and shape them by it, and the
// recordings time their frames by it.
#pragma once

#include "pc/picture.h"

enum class AdapterKind;

struct MonitorMode {
  double refreshHz;  // pictures a second
  // The picture's shape on the monitor's screen, whatever its count of pixels: 4:3 for every
  // mode of these cards, so a 640x350 page fills the same screen as a 640x480 one.
  int aspectWidth;
  int aspectHeight;
  friend bool operator==(const MonitorMode&, const MonitorMode&) = default;
};

// What the card's monitor does in the BIOS mode `modeNumber` (-1 for the start-up text mode).
MonitorMode MonitorModeOf(AdapterKind kind, int modeNumber);

// The largest area of the monitor's shape that fits a screen of width x height, centred on it.
inline PageArea MonitorArea(const MonitorMode& monitor, int width, int height) {
  PageArea area{0, 0, width, height};
  if (static_cast<long long>(width) * monitor.aspectHeight >
      static_cast<long long>(height) * monitor.aspectWidth) {
    area.width = height * monitor.aspectWidth / monitor.aspectHeight;
    area.x = (width - area.width) / 2;
  } else {
    area.height = width * monitor.aspectHeight / monitor.aspectWidth;
    area.y = (height - area.height) / 2;
  }
  return area;
}
