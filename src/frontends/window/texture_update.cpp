// Updating the window's texture of the shown page.
#include "frontends/window/texture_update.h"

#include "frontends/window/argb_picture.h"

bool UploadShownPage(SDL_Texture* texture, const Adapter& adapter, ShownPageCopy& copy) {
  const GraphicsMode* mode = adapter.ShownMode();
  const PageArea area = adapter.TakeShownPage(copy);
  if (mode == nullptr || area.Empty()) return true;
  const SDL_Rect rect{area.x, area.y, area.width, area.height};
  void* rows = nullptr;
  int pitch = 0;
  // Only the locked rectangle goes to the texture when it is unlocked.
  if (SDL_LockTexture(texture, &rect, &rows, &pitch) != 0) {
    copy.Forget();
    return false;
  }
  IndexedAreaToArgb(IndexedPicture{adapter.ShownPixels(), mode->width, mode->height,
                                   adapter.Palette().data(), mode->colours},
                    area, rows, pitch);
  SDL_UnlockTexture(texture);
  return true;
}
