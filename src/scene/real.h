// Real: the type of every coordinate, bound, scale, angle, sine and cosine. Arithmetic happens in
// double precision; a stored value keeps a 40-bit mantissa (about twelve significant digits),
// rounded to nearest with ties to even, like the 6-byte reals the program was written for.
#pragma once

#include <bit>
#include <cstdint>

// std::bit_cast where the C++ library has it; the compiler's own built-in elsewhere (the C++
// library that WebAssembly builds use lacks it).
template <typename To, typename From>
constexpr To BitCast(const From& from) {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

class Real {
 public:
  constexpr Real() = default;
  constexpr Real(double value) : value_(RoundToStored(value)) {}  // NOLINT: implicit by design
  constexpr operator double() const { return value_; }            // NOLINT: implicit by design

  // A double rounded to the 40 significant bits of a stored Real.
  static constexpr double RoundToStored(double value) {
    constexpr int kDroppedBits = 53 - 40;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << (kDroppedBits - 1);
    constexpr std::uint64_t kMask = (std::uint64_t{1} << kDroppedBits) - 1;
    std::uint64_t bits = BitCast<std::uint64_t>(value);
    // Adding just under a half, plus the last kept bit, rounds to nearest with ties to even; a
    // carry out of the mantissa correctly raises the exponent.
    bits += kHalf - 1 + ((bits >> kDroppedBits) & 1);
    return BitCast<double>(bits & ~kMask);
  }

 private:
  double value_ = 0.0;
};
