// Display selection by adapter: the video mode, the colours, the screen size and the pages.
#include "control/video_mode.h"

#include "pc/pc_operations.h"

// Sets the mode and colours that suit the adapter, then publishes the screen size and pages for
// the window scales and the drawing code. Video is refilled after mode changes, so its final
// contents describe the mode in use.
VideoConfig Video;

namespace {

// Dark grey in the sixteen colours' standard palette.
constexpr std::int16_t kDarkGrey = 8;
// Colours 9 to 15 are the bright forms of 1 to 7.
constexpr std::int16_t kBrightStep = 8;

}  // namespace

void SelectDisplay() {
  AxisColour = 3;
  DimColour = 0;
  BrightStep = 0;
  GetVideoConfig(Video);
  switch (Video.adapter) {
    case kAdapterVga:
      SetVideoMode(18);
      GetVideoConfig(Video);
      if (Video.pageCount <= 1) SetVideoMode(16);
      MainColour = 1;
      SecondColour = 4;
      DimColour = kDarkGrey;
      BrightStep = kBrightStep;
      break;
    case kAdapterEga:
      SetVideoMode(16);
      MainColour = 1;
      SecondColour = 4;
      DimColour = kDarkGrey;
      BrightStep = kBrightStep;
      break;
    case kAdapterCga:
    case kAdapterOlivetti:
    case kAdapterMcga:
      SetVideoMode(4);
      MainColour = 2;
      SecondColour = 1;
      SelectPalette(0);
      break;
    case kAdapterHercules:
    case kAdapterMono:
      SetVideoMode(6);
      MainColour = 3;
      SecondColour = 3;
      break;
    default: break;
  }
  GetVideoConfig(Video);
  ScreenSize.width = Video.pixelWidth;
  ScreenSize.height = Video.pixelHeight;
  DisplayPages.lastPage = static_cast<std::int16_t>(Video.pageCount - 1);
  DisplayPages.drawPage = 0;
  SetBackgroundColour(0);
}
