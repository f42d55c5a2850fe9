// The picture that the recordings keep: the graphics mode's visual page.
#include "pc/picture.h"

#include <cstring>

#include "pc/adapter.h"

// Points at the adapter's pixels and palette rather than copying them. With no graphics mode shown
// it zeroes blank instead, which must have room for the whole page of mode 18.
IndexedPicture ShownPicture(const Adapter& adapter, std::uint8_t* blank) {
  const GraphicsMode* mode = adapter.ShownMode();
  if (mode == nullptr) {
    const GraphicsMode* largest = FindGraphicsMode(18);
    std::memset(blank, 0, static_cast<std::size_t>(largest->width * largest->height));
    return IndexedPicture{blank, largest->width, largest->height, adapter.Palette().data(), 16};
  }
  return IndexedPicture{adapter.ShownPixels(), mode->width, mode->height, adapter.Palette().data(),
                        mode->colours};
}
