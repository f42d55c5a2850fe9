// The window's text screen.
#include "frontends/window/window_text.h"

#include <algorithm>

#include "frontends/window/embedded_font.h"

namespace {
// Draws the text screen by copying glyphs out of one texture, a strip of characters rendered side
// by side with the embedded font. Draw needs a font from Open; it derives the cell size from the
// area and has the strip rebuilt only when that size changes. Close gives up the texture and the
// font and clears both pointers, so the destructor can run it again after an explicit call.
constexpr SDL_Colour kTextColour{0xAA, 0xAA, 0xAA, 0xFF};
}  // namespace

bool WindowText::Open(std::string& error) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    error = std::string("cannot start the font renderer: ") + TTF_GetError();
    return false;
  }
  SDL_RWops* bytes = SDL_RWFromConstMem(kEmbeddedFont, static_cast<int>(kEmbeddedFontSize));
  // The 1 passes ownership of the stream to SDL_ttf, which frees it even when opening fails. The
  // size 16 is provisional: BuildAtlas sets its own.
  font_ = bytes == nullptr ? nullptr : TTF_OpenFontRW(bytes, 1, 16);
  if (font_ == nullptr) {
    error = std::string("cannot open the built-in font: ") + TTF_GetError();
    return false;
  }
  return true;
}

void WindowText::Close() {
  if (atlas_ != nullptr) SDL_DestroyTexture(atlas_);
  atlas_ = nullptr;
  atlasCellWidth_ = atlasCellHeight_ = 0;
  if (font_ != nullptr) TTF_CloseFont(font_);
  font_ = nullptr;
  if (TTF_WasInit() != 0) TTF_Quit();
}

void WindowText::BuildAtlas(SDL_Renderer* renderer, int cellWidth, int cellHeight) {
  if (atlas_ != nullptr) SDL_DestroyTexture(atlas_);
  atlas_ = nullptr;
  // Recorded before the strip exists, so a failed build is not repeated on each Draw with the same
  // cell size.
  atlasCellWidth_ = cellWidth;
  atlasCellHeight_ = cellHeight;
  // The largest size whose glyphs fit the cell.
  int advance = 0;
  // 'M' stands for every glyph's advance, as the font is monospace. Size 1 ends the search even
  // when it does not fit.
  for (int size = std::max(cellHeight, 1); size >= 1; --size) {
    TTF_SetFontSize(font_, size);
    TTF_GlyphMetrics32(font_, 'M', nullptr, nullptr, nullptr, nullptr, &advance);
    if (size == 1 || (advance <= cellWidth && TTF_FontHeight(font_) <= cellHeight)) break;
  }
  glyphWidth_ = std::max(advance, 1);
  glyphHeight_ = std::max(TTF_FontHeight(font_), 1);
  const int count = kLastGlyph - kFirstGlyph + 1;
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, glyphWidth_ * count, glyphHeight_, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (sheet == nullptr) return;
  SDL_FillRect(sheet, nullptr, 0);
  for (int c = kFirstGlyph; c <= kLastGlyph; ++c) {
    SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(c), kTextColour);
    if (glyph == nullptr) continue;
    // Copies the glyph's alpha unchanged; blending onto the transparent sheet would darken the
    // soft edges.
    SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
    SDL_Rect place{(c - kFirstGlyph) * glyphWidth_, 0, std::min(glyph->w, glyphWidth_),
                   std::min(glyph->h, glyphHeight_)};
    SDL_Rect from{0, 0, place.w, place.h};
    SDL_BlitSurface(glyph, &from, sheet, &place);
    SDL_FreeSurface(glyph);
  }
  atlas_ = SDL_CreateTextureFromSurface(renderer, sheet);
  SDL_FreeSurface(sheet);
  if (atlas_ != nullptr) SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND);
}

void WindowText::Draw(SDL_Renderer* renderer, const TextScreen& screen, const SDL_Rect& area) {
  const int cellWidth = area.w / TextScreen::kColumns;
  const int cellHeight = area.h / TextScreen::kRows;
  if (font_ == nullptr || cellWidth < 1 || cellHeight < 1) return;
  if (cellWidth != atlasCellWidth_ || cellHeight != atlasCellHeight_) {
    BuildAtlas(renderer, cellWidth, cellHeight);
  }
  if (atlas_ == nullptr) return;
  const int dx = (cellWidth - glyphWidth_) / 2;
  const int dy = (cellHeight - glyphHeight_) / 2;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    // Multiplying before dividing spreads the remainder over the rows: with a height of 610, row
    // 24 starts at 585, where 24 cells of 24 pixels would put it at 576.
    const int top = area.y + row * area.h / TextScreen::kRows;
    for (int column = 0; column < TextScreen::kColumns; ++column) {
      const int c = static_cast<unsigned char>(screen.At(row, column));
      if (c < kFirstGlyph || c > kLastGlyph) continue;
      const SDL_Rect from{(c - kFirstGlyph) * glyphWidth_, 0, glyphWidth_, glyphHeight_};
      const SDL_Rect to{area.x + column * area.w / TextScreen::kColumns + dx, top + dy, glyphWidth_,
                        glyphHeight_};
      SDL_RenderCopy(renderer, atlas_, &from, &to);
    }
  }
}
