// The window's texture of the shown page, brought up to date by converting and handing to SDL
// only the part of the page that may have changed since the texture took a page.
#pragma once

#include <SDL.h>

#include "pc/adapter.h"

// Brings `texture`, a streaming ARGB8888 texture of the shown mode's size that holds the picture
// `copy` took, up to the adapter's shown picture. False, with `copy` forgotten, when SDL cannot
// lock the texture.
bool UploadShownPage(SDL_Texture* texture, const Adapter& adapter, ShownPageCopy& copy);
