// Updating the window's texture of the shown screen.
#include "frontends/window/texture_update.h"

#include "frontends/window/argb_picture.h"

bool UploadScreenArea(SDL_Texture* texture, const IndexedPicture& picture, const PageArea& area) {
  if (area.Empty()) return true;
  const SDL_Rect rect{area.x, area.y, area.width, area.height};
  void* rows = nullptr;
  int pitch = 0;
  // Only the locked rectangle goes to the texture when it is unlocked.
  if (SDL_LockTexture(texture, &rect, &rows, &pitch) != 0) return false;
  IndexedAreaToArgb(picture, area, rows, pitch);
  SDL_UnlockTexture(texture);
  return true;
}
