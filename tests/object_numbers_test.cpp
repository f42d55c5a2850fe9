// The object handed from the page's movie recorder to its program as plain numbers: every
// built-in object comes back as itself, and numbers that make no object make none.
#include "files/object_numbers.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "scene/builtin_objects.h"

namespace {

// An unknown name fails the calling test through EXPECT, which, unlike ASSERT, may stand in a
// function that returns a value; the caller then goes on with an empty object.
Object Named(const std::string& name) {
  std::string error;
  auto object = NamedObject(name, error);
  EXPECT_TRUE(object.has_value()) << error;
  return object.value_or(Object{});
}

TEST(ObjectNumbersTest, EveryObjectReadsBackAsItself) {
  for (const char* name : {"5-cell", "tesseract", "24-cell", "600-cell", "duoprism:3,11"}) {
    Object object = Named(name);
    const std::vector<double> numbers = ObjectNumbers(object);
    const auto back = ObjectOfNumbers(numbers.data(), numbers.size());
    // Stops here on an empty result, since the next line dereferences it.
    ASSERT_TRUE(back.has_value()) << name;
    EXPECT_EQ(*back, object) << name;
  }
}

TEST(ObjectNumbersTest, NumbersThatMakeNoObjectMakeNone) {
  const std::vector<double> good = ObjectNumbers(Named("5-cell"));
  // Three counts come first, then four coordinates for each of the 5 vertices: 3 + 20 = 23.
  const std::size_t firstEdge = 3 + 4 * 5;
  // Ten edges of two vertex numbers each end at 23 + 20 = 43, where the first face opens with its
  // own vertex count.
  const std::size_t firstFace = firstEdge + 2 * 10;
  struct Case {
    const char* fault;
    std::size_t at;
    double value;
  };
  // Vertices are numbered from 1, so with five of them both 0 and 6 are out of range.
  const Case cases[] = {
      {"no vertices", 0, 0},
      {"a count that does not add up", 1, 11},
      {"a count that is not whole", 2, 39.5},
      {"a coordinate that is not finite", 3, std::numeric_limits<double>::infinity()},
      {"an edge's vertex out of range", firstEdge, 6},
      {"an edge's vertex of 0", firstEdge + 1, 0},
      {"a face of two vertices", firstFace, 2},
      {"a face running past the end", firstFace, 1000},
      {"a face's vertex out of range", firstFace + 1, 6},
  };
  for (const Case& c : cases) {
    // A fresh copy keeps each case to one fault, so an earlier one cannot cause the refusal.
    std::vector<double> numbers = good;
    numbers[c.at] = c.value;
    EXPECT_FALSE(ObjectOfNumbers(numbers.data(), numbers.size()).has_value()) << c.fault;
  }
  EXPECT_FALSE(ObjectOfNumbers(good.data(), good.size() - 1).has_value()) << "one number short";
  EXPECT_FALSE(ObjectOfNumbers(good.data(), 2).has_value()) << "no counts";
}

}  // namespace
