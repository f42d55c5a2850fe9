// Nothing is allocated after start-up: this executable replaces the global allocation functions
// (operator new in every form, and malloc, calloc and realloc where the C library lets them be
// replaced) with ones that count, and runs the program from its first frame to its last.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "control/driver.h"
#include "files/gif_recorder.h"
#include "frontends/headless_front_end.h"
#include "frontends/terminal/braille_picture.h"
#include "frontends/terminal/pixel_frames.h"
#include "frontends/terminal/terminal_frame.h"
#include "frontends/window/argb_picture.h"
#include "pc/adapter.h"
#include "pc/keyboard.h"
#include "present/stereo_pair.h"
#include "render/views.h"
#include "scene/builtin_objects.h"
#include "support/program_harness.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTOR_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELTOR_SANITIZED 1
#endif
#if defined(__GLIBC__) && !defined(VELTOR_SANITIZED)
#define VELTOR_COUNT_MALLOC 1
#endif

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void Count() {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

#if VELTOR_COUNT_MALLOC
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);

void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
  Count();
  return __libc_realloc(pointer, size);
}
void free(void* pointer) { __libc_free(pointer); }
}
#define VELTOR_RAW_MALLOC __libc_malloc
#define VELTOR_RAW_FREE __libc_free
#else
#define VELTOR_RAW_MALLOC std::malloc
#define VELTOR_RAW_FREE std::free
#endif

namespace {

void* Allocate(std::size_t size) {
  Count();
  return VELTOR_RAW_MALLOC(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  Count();
  const auto align = static_cast<std::size_t>(alignment);
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}

}  // namespace

// These replacements take their memory from malloc and give it back to free, which GCC cannot
// see through when it checks that deletes match news.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* p = AllocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return operator new(size, alignment);
}
void operator delete(void* p) noexcept { VELTOR_RAW_FREE(p); }
void operator delete[](void* p) noexcept { VELTOR_RAW_FREE(p); }
void operator delete(void* p, std::size_t) noexcept { VELTOR_RAW_FREE(p); }
void operator delete[](void* p, std::size_t) noexcept { VELTOR_RAW_FREE(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// What the terminal and the window front ends do with every shown page: pack the cells that
// cover what changed into braille and compose the bytes of what changed, the same in sixel and
// kitty pictures, turn what changed into ARGB pixels, and shrink the page for a small window.
// Made ready for each picture size when it first comes, as they are.
class FrontEndWork {
 public:
  void Show(const Adapter& adapter) {
    const GraphicsMode* mode = adapter.ShownMode();
    const std::uint8_t* pixels = adapter.ShownPixels();
    if (mode == nullptr || pixels == nullptr) return;
    if (mode->width != width_ || mode->height != height_) {
      width_ = mode->width;
      height_ = mode->height;
      const PictureFit fit = FitPicture(240, 67);
      composer_.Resize(fit);
      packer_.Resize(width_, height_, fit.columns, fit.rows);
      texture_.resize(static_cast<std::size_t>(width_ * height_));
      shrunk_.Resize(width_, height_, 427, 320);
      shrunkTexture_.resize(static_cast<std::size_t>(shrunk_.Width() * shrunk_.Height()));
      cellsCopy_.Forget();
      textureCopy_.Forget();
      // Sixel pictures larger than the page, kitty's smaller, in and out of tmux.
      sixel_.Resize(adapter.Monitor(), width_, height_, {200, 60, 8, 16, 0, 0});
      kitty_.Resize(adapter.Monitor(), width_, height_, {80, 24, 8, 16, 0, 0});
      sixelInTmux_.Resize(adapter.Monitor(), width_, height_, {100, 30, 8, 16, 0, 0});
      sixelCopy_.Forget();
      kittyCopy_.Forget();
      tmuxCopy_.Forget();
    }
    bytes_ += static_cast<long>(
        sixel_.Compose(pixels, adapter.TakeShownPage(sixelCopy_), adapter.Palette()).size());
    bytes_ += static_cast<long>(
        kitty_.Compose(pixels, adapter.TakeShownPage(kittyCopy_), adapter.Palette()).size());
    bytes_ += static_cast<long>(
        sixelInTmux_.Compose(pixels, adapter.TakeShownPage(tmuxCopy_), adapter.Palette()).size());
    const CellArea cells = packer_.CellsCovering(adapter.TakeShownPage(cellsCopy_));
    packer_.Pack(pixels, composer_.Cells(), cells);
    bytes_ +=
        static_cast<long>(composer_.Compose(adapter.Palette(), ColourDepth::Sixteen, cells).size());
    const PageArea area = adapter.TakeShownPage(textureCopy_);
    IndexedAreaToArgb(adapter.ScreenPicture(), area,
                      texture_.data() + static_cast<std::ptrdiff_t>(area.y) * width_ + area.x,
                      width_ * 4);
    const IndexedPicture screen = adapter.ScreenPicture();
    shrunk_.Convert(screen, ArgbColours(screen), shrunkTexture_.data(), shrunk_.Width() * 4);
    // The binocular pair side by side, as every front end composes it.
    const IndexedPicture pair =
        pair_.Compose(adapter.LastPicture(), adapter.ShownLines(), BinocularLayout::CrossEyed);
    bytes_ += pair.pixels[pair.width * pair.height - 1];
  }
  long Bytes() const { return bytes_; }

 private:
  int width_ = 0;
  int height_ = 0;
  BraillePacker packer_;
  FrameComposer composer_;
  ShownPageCopy cellsCopy_;
  std::vector<std::uint32_t> texture_;
  ShrunkPicture shrunk_;
  std::vector<std::uint32_t> shrunkTexture_;
  ShownPageCopy textureCopy_;
  StereoPair pair_;
  PixelFrameComposer sixel_{TerminalGraphics::Sixel, false};
  PixelFrameComposer kitty_{TerminalGraphics::Kitty, false};
  PixelFrameComposer sixelInTmux_{TerminalGraphics::Sixel, true};
  ShownPageCopy sixelCopy_;
  ShownPageCopy kittyCopy_;
  ShownPageCopy tmuxCopy_;
  long bytes_ = 0;
};

// The headless front end, counting allocations from the first frame shown: the window ends at
// the last frame, before the end of the script (which throws) and the farewell. With `work`, it
// does the other front ends' work on each page too.
class CountingFrontEnd : public HeadlessFrontEnd {
 public:
  CountingFrontEnd(std::vector<Key> script, FrontEndWork* work, GifRecorder* recorder,
                   BinocularLayout layout)
      : HeadlessFrontEnd(std::move(script), nullptr),
        work_(work),
        recorder_(recorder),
        layout_(layout) {}

  void PageShown(const Adapter& adapter, Keyboard& keyboard) override {
    if (work_ != nullptr) work_->Show(adapter);
    if (recorder_ != nullptr) {
      recorder_->AddFrame(
          pair_.ComposeWide(adapter.LastPicture(), adapter.ShownLines(), layout_, true),
          adapter.Monitor().refreshHz);
    }
    HeadlessFrontEnd::PageShown(adapter, keyboard);
    if (frames == 0) {
      allocations.store(0);
      counting.store(true);
    }
    ++frames;
    allocationsUpToLastFrame = allocations.load();
  }

  int frames = 0;
  long allocationsUpToLastFrame = 0;

 private:
  FrontEndWork* work_;
  GifRecorder* recorder_;
  BinocularLayout layout_;
  StereoPair pair_;
};

struct Counted {
  int frames;
  long allocations;
};

Counted RunCounting(const std::string& script, AdapterKind kind, FrontEndWork* work = nullptr,
                    GifRecorder* recorder = nullptr,
                    BinocularLayout layout = BinocularLayout::Colours) {
  Adapter adapter(kind, StandardVideoMemoryKB(kind), MostLinesOfAFrame());
  Keyboard keyboard;
  CountingFrontEnd frontEnd(ScriptKeys(script), work, recorder, layout);
  RunOnMachine(adapter, keyboard, frontEnd, ScreenAfterRun::AsLeft);
  counting.store(false);
  return Counted{frontEnd.frames, frontEnd.allocationsUpToLastFrame};
}

}  // namespace

// Keeps the compiler from leaving out an allocation whose memory is not used.
void Escape(const void* pointer) { asm volatile("" : : "g"(pointer) : "memory"); }

TEST(Allocation, TheCountSeesAllocationsOfEveryKind) {
  counting.store(true);
  allocations.store(0);
  void* raw = ::operator new(16);
  Escape(raw);
  ::operator delete(raw);
  std::vector<int> numbers(100);
  Escape(numbers.data());
  std::string text(200, 'x');
  Escape(text.data());
  const long counted = allocations.load();
  counting.store(false);
  EXPECT_EQ(counted, 3);
#if VELTOR_COUNT_MALLOC
  counting.store(true);
  allocations.store(0);
  void* block = std::malloc(64);
  Escape(block);
  block = std::realloc(block, 128);
  Escape(block);
  std::free(block);
  void* zeros = std::calloc(4, 4);
  Escape(zeros);
  std::free(zeros);
  EXPECT_EQ(allocations.load(), 3);
  counting.store(false);
#endif
}

TEST(Allocation, NoneInTheKeyLoopOfEveryCommandOrInTheMovie) {
  // Every command key in both cases, keys without a command, extended keys, the views, the zoom,
  // the reset, then the whole movie flat and again in perspective with the binocular pair.
  const std::string everyCommand =
      "1234567890-=ASDFGHJKL;'[asdfghjkl;'[]xyz{Up}{F1}{Esc}{Enter} "
      "OOBBPPZZZUUURbpo1234567890-=M"
      "PBM";
  for (AdapterKind kind :
       {AdapterKind::Vga, AdapterKind::Ega, AdapterKind::Cga, AdapterKind::Hercules}) {
    const Counted counted = RunCounting(everyCommand, kind);
    EXPECT_GT(counted.frames, 3900) << AdapterCodeOf(kind);
    EXPECT_EQ(counted.allocations, 0) << "allocations on adapter " << AdapterCodeOf(kind);
  }
}

TEST(Allocation, NoneInTheTerminalsOrTheWindowsWorkOnEachPage) {
  // Every picture size, in every view, without the movie's thousands of frames.
  const std::string everyCommandButTheMovie =
      "1234567890-=ASDFGHJKL;'[asdfghjkl;'[]xyz{Up}{F1}{Esc}{Enter} "
      "OOBBPPZZZUUURbpo1234567890-=PB1234567890-=";
  for (AdapterKind kind :
       {AdapterKind::Vga, AdapterKind::Ega, AdapterKind::Cga, AdapterKind::Hercules}) {
    FrontEndWork work;
    const Counted counted = RunCounting(everyCommandButTheMovie, kind, &work);
    EXPECT_GT(counted.frames, 60) << AdapterCodeOf(kind);
    EXPECT_GT(work.Bytes(), 0) << AdapterCodeOf(kind);
    EXPECT_EQ(counted.allocations, 0) << "allocations on adapter " << AdapterCodeOf(kind);
  }
}

TEST(Allocation, NoneWithAnyObjectFromItsFirstFrameToItsLast) {
  // The largest objects and a duoprism: the movie flat, then in perspective with the pair, and
  // the terminal's and the window's work on every page of the other keys.
  const std::string keys = "1234567890-=ASDFGHJKL;'[OOBBPPZZZUUUR1{Up}";
  for (const char* name : {"120-cell", "600-cell", "duoprism:24,24", "5-cell"}) {
    UseObject(*BuiltInObject(name));
    const Counted movie = RunCounting(keys + "MPBM", AdapterKind::Vga);
    EXPECT_GT(movie.frames, 3900) << name;
    EXPECT_EQ(movie.allocations, 0) << "allocations with the " << name;
    FrontEndWork work;
    const Counted pages = RunCounting(keys + "PB1234567890-=", AdapterKind::Ega, &work);
    EXPECT_GT(work.Bytes(), 0) << name;
    EXPECT_EQ(pages.allocations, 0) << "allocations with the " << name;
  }
  UseObject(CrossObject());
}

TEST(Allocation, NoneWithTheSliceFromItsFirstFrameToItsLast) {
  // The slice moved through the object and back, with and without the rest of the object, in
  // both views and the pair; the movie flat, then in perspective with the pair.
  const std::string keys = "C1234567890-=.....,,,,,,,,,,,,,,,vV.....OOBBPPZZZUUUR1";
  for (const char* name : {"cross", "120-cell", "5-cell"}) {
    UseObject(*BuiltInObject(name));
    for (AdapterKind kind : {AdapterKind::Vga, AdapterKind::Cga}) {
      const Counted movie = RunCounting(keys + "MPBvM", kind);
      EXPECT_GT(movie.frames, 3900) << name;
      EXPECT_EQ(movie.allocations, 0) << "allocations with the slice of the " << name;
    }
    FrontEndWork work;
    const Counted pages = RunCounting(keys + "PB1234567890-=", AdapterKind::Ega, &work);
    EXPECT_GT(work.Bytes(), 0) << name;
    EXPECT_EQ(pages.allocations, 0) << "allocations with the slice of the " << name;
  }
  UseObject(CrossObject());
}

TEST(Allocation, NoneInDrawingTheScreenOfEveryCard) {
  for (AdapterKind kind : {AdapterKind::Vga, AdapterKind::Ega, AdapterKind::Cga,
                           AdapterKind::Hercules, AdapterKind::Mono}) {
    Adapter adapter(kind, StandardVideoMemoryKB(kind));
    counting.store(true);
    allocations.store(0);
    for (int i = 0; i < 30; ++i) {
      adapter.Text().WriteLine("A line of the text screen, scrolled \xC4\xC4\xB3");
      Escape(adapter.ScreenPicture().pixels);
    }
    adapter.SetMode(6);
    Escape(adapter.ScreenPicture().pixels);
    adapter.SetMode(-1);
    adapter.Text().Clear();
    Escape(adapter.ScreenPicture().pixels);
    counting.store(false);
    EXPECT_EQ(allocations.load(), 0) << "allocations on adapter " << AdapterCodeOf(kind);
  }
}

TEST(Allocation, NoneInTheRecordersWorkOnEachFrame) {
  // The movie, and pictures of every size in every view.
  const std::string script = "M1234567890-=OOBBPPZZZUUURbpo1234567890-=PB1234567890-=";
  const std::string path =
      (std::filesystem::temp_directory_path() / "veltor-allocation-test.gif").string();
  for (const auto& [kind, layout] : {std::pair{AdapterKind::Vga, BinocularLayout::Colours},
                                     std::pair{AdapterKind::Cga, BinocularLayout::Colours},
                                     std::pair{AdapterKind::Hercules, BinocularLayout::Colours},
                                     std::pair{AdapterKind::Ega, BinocularLayout::CrossEyed}}) {
    GifRecorder recorder(path, GifPace::OfFixedDelay(2));
    std::string error;
    ASSERT_TRUE(recorder.Open(error)) << error;
    const Counted counted = RunCounting(script, kind, nullptr, &recorder, layout);
    EXPECT_GT(counted.frames, 1970) << AdapterCodeOf(kind);
    EXPECT_GT(recorder.BytesWritten(), 100000) << AdapterCodeOf(kind);
    EXPECT_EQ(counted.allocations, 0) << "allocations on adapter " << AdapterCodeOf(kind);
    const std::vector<std::uint8_t> blank(640 * 480);
    const std::array<Rgb, 16> black{};
    EXPECT_TRUE(recorder.Finish({blank.data(), 640, 480, black.data(), 16}, 70.0, error)) << error;
  }
  std::filesystem::remove(path);
}
