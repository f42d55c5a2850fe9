// Each emulated display adapter described once: its names, the code and monitor it reports, its
// video memory, its graphics modes with the refresh its monitor runs them at, its text mode, the
// font of its character generator and the shape of its screen. The adapter, the monitor and the
// option parser read it; a new card is one more entry.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/card_fonts.h"
#include "pc/video_config.h"

enum class AdapterKind { Vga, Ega, Mcga, Cga, Olivetti, Hercules, Mono };

// A graphics mode a card has, by its BIOS number, and the vertical refresh the card drives its
// monitor at in it.
struct CardMode {
  std::int16_t number;
  double refreshHz;
};

struct CardDescription {
  AdapterKind kind;
  std::string_view name;   // on the command line and in the page's address: "vga"
  std::string_view title;  // in a sentence: "VGA", "monochrome"
  AdapterCode code;        // as GetVideoConfig reports the adapter
  MonitorCode monitor;
  int videoMemoryKB;  // the real card's
  // Its graphics modes, the best first; a number of 0 ends the list.
  std::array<CardMode, 4> modes;
  // The text mode at start-up: its BIOS number, its colours, its most pages, its refresh.
  std::int16_t textMode;
  std::int16_t textColours;
  int textPages;
  double textRefreshHz;
  // The character generator: its font and the width of its cell in dots (9 on the monochrome
  // cards, whose ninth column repeats the eighth for the line-drawing characters).
  const CardFont* font;
  int cellWidth;
  // The picture's shape on the monitor's screen, whatever its count of pixels.
  int aspectWidth;
  int aspectHeight;
};

// The vertical refresh, in Hz, as each card drove its monitor:
// - VGA: 70 Hz for its 400-line timing, which its text mode and its 350- and 200-line graphics
//   modes (200 lines scanned twice) use, and 60 Hz for the 480-line mode;
// - MCGA: the VGA's 400-line timing, 70 Hz, in every mode it has here;
// - EGA on its enhanced colour display, CGA and the Olivetti's CGA-type modes: 60 Hz;
// - Hercules and the monochrome display adapter: 50 Hz.
// The emulated monochrome card has the 640x200 mode, which the real one lacked.
// clang-format off
inline constexpr std::array<CardDescription, 7> kCardDescriptions = {{
    {AdapterKind::Vga, "vga", "VGA", kAdapterVga, kMonitorAnalogueColour, 256,
     {{{18, 60.0}, {16, 70.0}, {4, 70.0}, {6, 70.0}}}, 3, 16, 8, 70.0, &kCardFont8x16, 8, 4, 3},
    {AdapterKind::Ega, "ega", "EGA", kAdapterEga, kMonitorEnhancedColour, 256,
     {{{16, 60.0}, {4, 60.0}, {6, 60.0}}}, 3, 16, 8, 60.0, &kCardFont8x14, 8, 4, 3},
    {AdapterKind::Mcga, "mcga", "MCGA", kAdapterMcga, kMonitorAnalogueColour, 64,
     {{{4, 70.0}, {6, 70.0}}}, 3, 16, 8, 70.0, &kCardFont8x16, 8, 4, 3},
    {AdapterKind::Cga, "cga", "CGA", kAdapterCga, kMonitorColour, 16,
     {{{4, 60.0}, {6, 60.0}}}, 3, 16, 8, 60.0, &kCardFont8x8, 8, 4, 3},
    {AdapterKind::Olivetti, "olivetti", "Olivetti", kAdapterOlivetti, kMonitorColour, 32,
     {{{4, 60.0}, {6, 60.0}}}, 3, 16, 8, 60.0, &kCardFont8x8, 8, 4, 3},
    {AdapterKind::Hercules, "hercules", "Hercules", kAdapterHercules, kMonitorMono, 64,
     {{{6, 50.0}}}, 7, 2, 1, 50.0, &kCardFont8x14, 9, 4, 3},
    {AdapterKind::Mono, "mono", "monochrome", kAdapterMono, kMonitorMono, 4,
     {{{6, 50.0}}}, 7, 2, 1, 50.0, &kCardFont8x14, 9, 4, 3},
}};
// clang-format on

// The card of this kind.
constexpr const CardDescription& CardOf(AdapterKind kind) {
  for (const CardDescription& card : kCardDescriptions) {
    if (card.kind == kind) return card;
  }
  return kCardDescriptions[0];
}

// The card's graphics mode with this BIOS number, or nullptr when it lacks it.
constexpr const CardMode* FindCardMode(const CardDescription& card, int number) {
  for (const CardMode& mode : card.modes) {
    if (mode.number != 0 && mode.number == number) return &mode;
  }
  return nullptr;
}
