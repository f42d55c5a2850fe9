// The configuration record that GetVideoConfig fills: the current video mode and adapter.
#pragma once

#include <cstdint>

// Adapter codes as reported in VideoConfig.adapter.
enum AdapterCode : std::int16_t {
  kAdapterMono = 1,
  kAdapterCga = 2,
  kAdapterEga = 4,
  kAdapterVga = 8,
  kAdapterMcga = 16,
  kAdapterHercules = 32,
  kAdapterOlivetti = 66,
};

// Monitor codes as reported in VideoConfig.monitor.
enum MonitorCode : std::int16_t {
  kMonitorMono = 1,
  kMonitorColour = 2,
  kMonitorEnhancedColour = 4,
  kMonitorAnalogueColour = 16,
};

struct VideoConfig {
  std::int16_t pixelWidth;
  std::int16_t pixelHeight;
  std::int16_t textColumns;
  std::int16_t textRows;
  std::int16_t colourCount;
  std::int16_t bitsPerPixel;
  std::int16_t pageCount;
  std::int16_t videoMode;
  std::int16_t adapter;
  std::int16_t monitor;
  std::int16_t videoMemory;  // kilobytes
};
