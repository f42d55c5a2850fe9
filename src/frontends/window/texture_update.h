// The window's texture of the shown screen, brought up to date by converting and handing to SDL
// only the part of the picture that may have changed since the texture took one.
#pragma once

#include <SDL.h>

#include "pc/picture.h"

// Brings `texture`, a streaming ARGB8888 texture of the picture's size, up to the picture in
// `area`, the part of it that changed (ShownScreen::changed). False when SDL cannot lock the
// texture.
bool UploadScreenArea(SDL_Texture* texture, const IndexedPicture& picture, const PageArea& area);
