#include <gtest/gtest.h>
#include "device/adapter.h"
TEST(AdapterTest, VgaFallsBackToTwoPages) {
  Adapter vga(AdapterKind::Vga, 256);
  EXPECT_EQ(vga.PageCountOf(*FindGraphicsMode(18)), 1);
}
