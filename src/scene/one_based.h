// Fixed arrays indexed from 1, as the program's model numbers hypercubes, vertices and points.
#pragma once

#include <array>
#include <cstddef>

template <typename T, std::size_t N>
struct OneBased {
  std::array<T, N> items{};

  constexpr T& operator[](std::size_t i) { return items[i - 1]; }
  constexpr const T& operator[](std::size_t i) const { return items[i - 1]; }
  static constexpr std::size_t Size() { return N; }
  friend bool operator==(const OneBased&, const OneBased&) = default;
};
