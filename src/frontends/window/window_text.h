// The text screen in the window: the 80 x 25 cells drawn with the embedded monospace font, light
// grey on black as on the PC. The glyphs are rendered once into a texture for each cell size.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "pc/text_screen.h"

class WindowText {
 public:
  WindowText() = default;
  WindowText(const WindowText&) = delete;
  WindowText& operator=(const WindowText&) = delete;
  ~WindowText() { Close(); }

  // Opens the embedded font; false with SDL's reason in `error`.
  bool Open(std::string& error);
  void Close();
  // Draws the screen's characters into `area`, which holds all 80 x 25 cells.
  void Draw(SDL_Renderer* renderer, const TextScreen& screen, const SDL_Rect& area);

 private:
  // The glyphs that the atlas holds: the printable ASCII characters after the blank.
  static constexpr int kFirstGlyph = 33;
  static constexpr int kLastGlyph = 126;

  void BuildAtlas(SDL_Renderer* renderer, int cellWidth, int cellHeight);

  TTF_Font* font_ = nullptr;
  SDL_Texture* atlas_ = nullptr;
  int atlasCellWidth_ = 0;  // the cell size that the atlas was made for
  int atlasCellHeight_ = 0;
  int glyphWidth_ = 0;  // one glyph's box in the atlas
  int glyphHeight_ = 0;
};
