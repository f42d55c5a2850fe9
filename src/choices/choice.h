// A choice the user makes by name, on the command line or on the page: its values, each with the
// word that names it, in the order that lists and cycles show them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

template <typename Value>
struct NamedValue {
  Value value;
  std::string_view name;
};

template <typename Value, std::size_t Count>
struct Choice {
  std::string_view what;  // what is chosen, as a message names it: "unknown look 'x'"
  std::array<NamedValue<Value>, Count> values;

  constexpr std::optional<Value> Find(std::string_view name) const {
    for (const NamedValue<Value>& named : values) {
      if (named.name == name) return named.value;
    }
    return std::nullopt;
  }
  // The value's name; empty for a value that has none (the program's own choice).
  constexpr std::string_view NameOf(Value value) const {
    for (const NamedValue<Value>& named : values) {
      if (named.value == value) return named.name;
    }
    return {};
  }
  // The value after this one in their order, the first after the last, as a key cycles them.
  constexpr Value After(Value value) const {
    for (std::size_t i = 0; i + 1 < Count; ++i) {
      if (values[i].value == value) return values[i + 1].value;
    }
    return values[0].value;
  }
  // The names in their order with `separator` between them: "pc|smooth".
  std::string Names(std::string_view separator) const {
    std::string names;
    for (const NamedValue<Value>& named : values) {
      if (!names.empty()) names += separator;
      names += named.name;
    }
    return names;
  }
};
