// Object files: 4OFF and the plain form read, written and read again; a hand-written tesseract
// drawn as the built-in one; every fault of a file as one line naming the file and the line, and
// the built binary's --object and --save-object.
#include "files/object_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "scene/builtin_objects.h"
#include "support/child_process.h"
#include "support/png_file.h"
#include "support/test_files.h"

namespace {

// The tesseract typed by hand, its vertices in the built-in one's order: vertex n is -1 in
// coordinate i where bit i of n is set.
constexpr const char* kTesseract = R"(4OFF
# The tesseract: (+-1, +-1, +-1, +-1).
16 24 32 0
1 1 1 1
-1 1 1 1
1 -1 1 1
-1 -1 1 1
1 1 -1 1
-1 1 -1 1
1 -1 -1 1
-1 -1 -1 1
1 1 1 -1
-1 1 1 -1
1 -1 1 -1
-1 -1 1 -1
1 1 -1 -1
-1 1 -1 -1
1 -1 -1 -1
-1 -1 -1 -1
4 0 1 3 2
4 4 5 7 6
4 8 9 11 10
4 12 13 15 14
4 0 1 5 4
4 2 3 7 6
4 8 9 13 12
4 10 11 15 14
4 0 1 9 8
4 2 3 11 10
4 4 5 13 12
4 6 7 15 14
4 0 2 6 4
4 1 3 7 5
4 8 10 14 12
4 9 11 15 13
4 0 2 10 8
4 1 3 11 9
4 4 6 14 12
4 5 7 15 13
4 0 4 12 8
4 1 5 13 9
4 2 6 14 10
4 3 7 15 11
)";

// Reads text that must be good. The name "t" stands where a file's path would in error messages.
Object Parsed(const std::string& text) {
  Object object;
  std::string error;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns an object. After a failure the caller goes on with whatever the object holds.
  EXPECT_TRUE(ParseObjectText(text, "t", object, error)) << error;
  return object;
}

}  // namespace

TEST(ObjectFiles, ReadWrittenAndReadAgainGiveTheSameObject) {
  for (const char* name : {"cross", "5-cell", "tesseract", "16-cell", "24-cell", "120-cell",
                           "600-cell", "duoprism:5,7", "duoprism:24,3"}) {
    SCOPED_TRACE(name);
    // The result is dereferenced unchecked, so each name in the list above must be one that
    // BuiltInObject knows.
    const Object shown = AsStored(*BuiltInObject(name));
    const std::string text = ObjectFileText(shown);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix without looking through the whole text.
    ASSERT_EQ(text.rfind("4OFF\n", 0), 0u);
    Object once = Parsed(text);
    // Parsing leaves the coordinates as the text gives them; the fit, done in place, has to bring
    // them back to those of the object shown.
    ASSERT_TRUE(FitToView(once));
    // Compared without a tolerance: the digits written and the fit after reading must together
    // give back the same doubles.
    EXPECT_EQ(once.vertices, shown.vertices);
    EXPECT_EQ(once.faces, shown.faces);
    // The same edges, as the faces' sides.
    auto sorted = [](std::vector<Edge> edges) {
      // A 4OFF file lists faces and not edges, so the edges read come in the order and direction
      // in which the faces yield them. Turning each from its lower number to its higher, then
      // sorting, leaves only which vertices are joined: 5-3 and 3-5 count as one.
      for (Edge& e : edges) e = {std::min(e.from, e.to), std::max(e.from, e.to)};
      std::sort(edges.begin(), edges.end(),
                [](Edge a, Edge b) { return a.from != b.from ? a.from < b.from : a.to < b.to; });
      return edges;
    };
    EXPECT_EQ(sorted(once.edges), sorted(shown.edges));
    const std::string again = ObjectFileText(AsStored(once));
    EXPECT_EQ(again, text);
    Object twice = Parsed(again);
    ASSERT_TRUE(FitToView(twice));
    // Both objects came through the same reading, so here the whole object is compared, the order
    // of its edges included.
    EXPECT_EQ(twice, once);
  }
}

TEST(ObjectFiles, AHandWrittenTesseractIsTheBuiltInOne) {
  // The text has every coordinate at 1 or -1, so it must be fitted before its vertices can be
  // compared with the built-in ones.
  Object read = Parsed(kTesseract);
  ASSERT_TRUE(FitToView(read));
  const Object builtIn = *BuiltInObject("tesseract");
  EXPECT_EQ(read.vertices, builtIn.vertices);
  EXPECT_EQ(read.faces.size(), 24u);
  // The 24 squares have 96 sides, and three squares meet at each edge, so a side already met must
  // not be added again: 96 / 3 = 32.
  ASSERT_EQ(read.edges.size(), 32u);
  // Each edge drawn from its lower vertex to its higher, as the built-in one's.
  for (const Edge& e : read.edges) {
    // The edges are not sorted or turned first, so one held from its higher vertex to its lower
    // would fail. Their order in the list is left free.
    EXPECT_NE(std::find(builtIn.edges.begin(), builtIn.edges.end(), e), builtIn.edges.end())
        << e.from << "-" << e.to;
  }
}

TEST(ObjectFiles, ThePlainFormTakesEdgesFacesAndComments) {
  // A square pyramid's apex over a square: four edges given, the square as a face.
  const Object pyramid = Parsed(R"(# a pyramid
v 0 0 0 0
v 1 0 0 0   # the second corner
v 1 1 0 0
v 0 1 0 0
v 0.5 0.5 1 1e-3
e 1 5
e 2 5
e 5 3
e 4 5
e 4 5
f 1 2 3 4
)");
  ASSERT_EQ(pyramid.vertices.size(), 5u);
  // The apex keeps the numbers typed, 1e-3 included, since ParseObjectText neither centres nor
  // scales.
  EXPECT_EQ(pyramid.vertices[4], (Point4{0.5, 0.5, 1, 0.001}));
  // The edges as given, the repeated one once, then the square's sides.
  const std::vector<Edge> edges = {{1, 5}, {2, 5}, {5, 3}, {4, 5}, {1, 2}, {2, 3}, {3, 4}, {1, 4}};
  // A given edge keeps its direction, as 5-3 does, but a side taken from a face runs from the
  // lower number to the higher: the square's closing side 4-1 is held as 1-4.
  EXPECT_EQ(pyramid.edges, edges);
  EXPECT_EQ(pyramid.faces, (std::vector<std::vector<int>>{{1, 2, 3, 4}}));
  // Its edges to the apex are no face's sides: written in the plain form, which reads back.
  const std::string text = ObjectFileText(pyramid);
  EXPECT_EQ(text.find("4OFF"), std::string::npos);
  // No sorting here: the plain form has to keep the order and direction of the edges as well.
  EXPECT_EQ(Parsed(text), pyramid);
  // Faces alone make the edges; vertices may come after the lines that name them.
  const Object triangle = Parsed("f 1 2 3\nv 0 0 0 0\nv 1 0 0 0\nv 0 1 0 0\n");
  EXPECT_EQ(triangle.edges, (std::vector<Edge>{{1, 2}, {2, 3}, {1, 3}}));
  // 4OFF with its counts on the 4OFF line, colours after a face, CRLF line ends and cells.
  const Object off = Parsed(
      "4OFF 4 1 0 1\r\n0 0 0 0\r\n1 0 0 0\r\n1 1 0 0\r\n0 1 0 0\r\n4 0 1 2 3 0.5 0.5 0.5\r\n"
      "1 0\r\n");
  // 4OFF counts vertices from 0 and the object from 1, so the face 0 1 2 3 gives the side 1-2
  // first. The count of edges in the text is 0 although four edges result: it is not held against
  // the edges found.
  EXPECT_EQ(off.edges, (std::vector<Edge>{{1, 2}, {2, 3}, {3, 4}, {1, 4}}));
}

TEST(ObjectFiles, EveryFaultIsOneLineNamingTheFileAndTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "t:1: no object: the file has no vertices"},
      {"# nothing\n\n", "t:1: no object: the file has no vertices"},
      {"4OFF\n", "t:1: the count of vertices is missing (4OFF needs vertices faces edges cells)"},
      {"4OFF\n4 1 4\n",
       "t:2: the count of cells is missing (4OFF needs vertices faces edges cells)"},
      {"4OFF\n4 one 4 0\n", "t:2: the count of faces 'one' is not a whole number"},
      {"4OFF\n4 -1 4 0\n", "t:2: the count of faces '-1' is not a whole number"},
      {"4OFF\n4 1 4 0 7\n", "t:2: more than four counts"},
      {"4OFF\n100001 0 0 0\n", "t:2: more than 100,000 vertices"},
      {"4OFF\n3 0 100001 0\n", "t:2: more than 100,000 edges"},
      {"4OFF\n3 1 3 0\n0 0 0 0\n1 0 0 0\n", "t:4: the file ends after 2 of 3 vertices"},
      {"4OFF\n3 1 3 0\n0 0 0 0\n1 0 0 0\n0 1 0 0\n", "t:5: the file ends after 0 of 1 faces"},
      {"4OFF\n3 1 3 0\n0 0 0 0\n1 0 0\n", "t:4: a vertex needs four coordinates, x y z w, not 3"},
      {"4OFF\n3 1 3 0\n0 0 0 0\n1 0 nan 0\n", "t:4: coordinate 'nan' is not a finite number"},
      {"4OFF\n3 1 3 0\n0 0 0 0\n1 0 1e999 0\n", "t:4: coordinate '1e999' is not a finite number"},
      {"4OFF\n3 1 3 0\n0 0 0 0\n1 0 0 0\n0 1 0 0\n3 0 1 3\n",
       "t:6: vertex 3 is out of range (3 vertices, from 0)"},
      {"4OFF\n3 1 3 0\n0 0 0 0\n1 0 0 0\n0 1 0 0\n2 0 1\n",
       "t:6: a face needs at least three vertices, not '2'"},
      {"4OFF\n3 1 3 0\n0 0 0 0\n1 0 0 0\n0 1 0 0\n4 0 1 2\n",
       "t:6: the face names 3 of its 4 vertices"},
      {"4OFF\n3 1 3 1\n0 0 0 0\n1 0 0 0\n0 1 0 0\n3 0 1 2\n1 1\n",
       "t:7: face '1' is out of range (1 faces, from 0)"},
      {"4OFF\n3 1 3 0\n0 0 0 0\n1 0 0 0\n0 1 0 0\n3 0 1 2\n3 0 1 2\n",
       "t:7: more lines than the counts give"},
      {"v 0 0 0 0\nv 1 0 0 0\ne 1 3\n", "t:3: vertex 3 is out of range (2 vertices, from 1)"},
      {"v 0 0 0 0\nv 1 0 0 0\ne 0 1\n", "t:3: vertex 0 is out of range (2 vertices, from 1)"},
      {"v 0 0 0 0\nv 1 0 0 0\ne 1 x\n", "t:3: vertex number 'x' is not a whole number"},
      {"v 0 0 0 0\nv 1 0 0 0\ne 2 2\n", "t:3: the edge joins vertex 2 to itself"},
      {"v 0 0 0 0\nv 1 0 0 0\ne 1\n", "t:3: an edge needs two vertex numbers, not 1"},
      {"v 0 0 0 0\nv 1 0 0 0\nf 1 2\n", "t:3: a face needs at least three vertices, not 2"},
      {"v 0 0 0 0\nvt 1 0\n",
       "t:2: 'vt' begins no line of an object: v x y z w, e i j or f i j k ..."},
      {"v 0 0 0 0 1\n", "t:1: a vertex needs four coordinates, x y z w, not 5"},
      {"v 0 0 0 inf\n", "t:1: coordinate 'inf' is not a finite number"},
      {"v 0 0 0 0x1\n", "t:1: coordinate '0x1' is not a finite number"},
      {"e 1 2\n", "t:1: vertex 1 is out of range (0 vertices, from 1)"},
  };
  for (const auto& c : cases) {
    // A fresh object and error for each case, so nothing left by the case before can make this one
    // pass.
    Object object;
    std::string error;
    EXPECT_FALSE(ParseObjectText(c.text, "t", object, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // More than 100,000 vertices, and edges, in the plain form: named at the line that passes it.
  std::string many;
  // The loop includes the limit itself, which makes one vertex too many. With one vertex to a
  // line, the line refused has the same number as that vertex, 100001.
  for (int i = 0; i <= kMostObjectVertices; ++i) many += "v 0 0 0 " + std::to_string(i) + "\n";
  Object object;
  std::string error;
  EXPECT_FALSE(ParseObjectText(many, "t", object, error));
  EXPECT_EQ(error, "t:100001: more than 100,000 vertices");
  std::string edges;
  for (int i = 0; i < 450; ++i) edges += "v 0 0 0 " + std::to_string(i) + "\n";
  // 101,025 pairs of 450 vertices: the 100,001st edge is named.
  for (int a = 1; a <= 450; ++a) {
    // Starting b above a gives each pair once and joins no vertex to itself. Both matter: a
    // repeated edge is kept only once, and an edge from a vertex to itself is refused with another
    // error.
    for (int b = a + 1; b <= 450; ++b) {
      edges += "e " + std::to_string(a) + " " + std::to_string(b) + "\n";
    }
  }
  const int line = 450 + kMostObjectEdges + 1;
  EXPECT_FALSE(ParseObjectText(edges, "t", object, error));
  EXPECT_EQ(error, "t:" + std::to_string(line) + ": more than 100,000 edges");
}

TEST(ObjectFiles, AFileIsCentredAndScaledAndOneOfCoincidingVerticesRefused) {
  ScratchFolder folder;
  const std::string path = folder.Path("far.txt");
  // A square far from the origin in great units: fitted around the origin at the cross's radius.
  {
    std::FILE* file = std::fopen(path.c_str(), "w");
    // The middle is at x = y = 2e6, so the corners lie 1e6 to either side in x and y, and the
    // shared 5 in z and w centres to 0.
    std::fputs("v 1e6 1e6 5 5\nv 3e6 1e6 5 5\nv 3e6 3e6 5 5\nv 1e6 3e6 5 5\nf 1 2 3 4\n", file);
    // Closed before the file is read, as text still in the stream's buffer would not yet be in the
    // file.
    std::fclose(file);
  }
  Object object;
  std::string error;
  // ReadObjectFile fits the object as well as parsing it, so no call to FitToView follows.
  ASSERT_TRUE(ReadObjectFile(path, object, error)) << error;
  for (const Point4& p : object.vertices) {
    // Each corner lies at the square root of 1.5 along x and y, a distance of sqrt(1.5 + 1.5) =
    // sqrt(3) from the origin. The absolute value lets one check serve all four corners, and the
    // tolerance allows for rounding in the scaling.
    EXPECT_NEAR(std::abs(p.x), std::sqrt(1.5), 1e-12);
    EXPECT_NEAR(std::abs(p.y), std::sqrt(1.5), 1e-12);
    EXPECT_EQ(p.z, 0);
    EXPECT_EQ(p.w, 0);
  }
  {
    std::FILE* file = std::fopen(path.c_str(), "w");
    // Each line is good by itself, and the edge joins two different vertex numbers. Only the fit
    // finds that the points have no extent to scale, so the error names the file but no line.
    std::fputs("v 1 2 3 4\nv 1 2 3 4\ne 1 2\n", file);
    std::fclose(file);
  }
  EXPECT_FALSE(ReadObjectFile(path, object, error));
  EXPECT_EQ(error, path + ": the object's 2 vertices all lie at one point");
  {
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs("v 1 2 3 4\n", file);
    std::fclose(file);
  }
  EXPECT_FALSE(ReadObjectFile(path, object, error));
  EXPECT_EQ(error, path + ": the object is one vertex alone");
  EXPECT_FALSE(ReadObjectFile(folder.Path("none.4off"), object, error));
  EXPECT_EQ(error,
            "cannot read object file " + folder.Path("none.4off") + ": No such file or directory");
  // An empty name gives the scratch folder itself, a path that exists but cannot be read as a
  // file.
  EXPECT_FALSE(ReadObjectFile(folder.Path(""), object, error));
  EXPECT_EQ(error, "cannot read object file " + folder.Path("") + ": Is a directory");
}

TEST(ObjectFiles, TheBinaryDrawsAFileAsTheBuiltInObjectAndWritesWhatItShows) {
  ScratchFolder folder;
  const std::string tesseract = folder.Path("tesseract.4off");
  {
    std::FILE* file = std::fopen(tesseract.c_str(), "w");
    std::fputs(kTesseract, file);
    std::fclose(file);
  }
  // Each script runs twice with only --object changed, so any difference between the pictures
  // comes from the object.
  for (const char* keys : {"{Enter}", "{Enter}1234567B", "{Enter}1122P5566B", "{Enter}ZZ9-=0PB"}) {
    SCOPED_TRACE(keys);
    const std::string fromFile = folder.Path("file.png"), builtIn = folder.Path("built-in.png");
    ASSERT_EQ(
        RunVeltor({"--object=" + tesseract, std::string("--keys=") + keys, "--png=" + fromFile})
            .exitStatus,
        0);
    ASSERT_EQ(RunVeltor({"--object=tesseract", std::string("--keys=") + keys, "--png=" + builtIn})
                  .exitStatus,
              0);
    const auto a = ReadPng(fromFile), b = ReadPng(builtIn);
    // Both pictures must have been read before they are dereferenced below.
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(*a == *b);
  }
  // Standard input, and the object written: the file read again is written the same.
  ChildOptions fromInput;
  // The child gets the hand-written file as its standard input, which --object=- reads as the
  // object.
  fromInput.input = tesseract;
  const std::string saved = folder.Path("saved.4off"), again = folder.Path("again.4off");
  ASSERT_EQ(
      RunVeltor({"--object=-", "--keys={Enter}", "--save-object=" + saved}, fromInput).exitStatus,
      0);
  ASSERT_EQ(RunVeltor({"--object=" + saved, "--keys={Enter}", "--save-object=" + again}).exitStatus,
            0);
  // The two saved files are compared with each other, not with the hand-written text, whose
  // comment and layout the writer does not keep.
  EXPECT_EQ(ReadWholeFile(saved), ReadWholeFile(again));
  // The counts are written in full, with the 32 edges worked out from the faces.
  EXPECT_EQ(ReadWholeFile(saved).rfind("4OFF\n# vertices faces edges cells\n16 24 32 0\n", 0), 0u);
}

TEST(ObjectFiles, TheBinaryRefusesABadObjectInOneLineAndWritesNothing) {
  ScratchFolder folder;
  const std::string bad = folder.Path("bad.4off");
  {
    std::FILE* file = std::fopen(bad.c_str(), "w");
    // Everything is good up to the last line, where the face names vertex 7 of three, so the
    // refusal comes only after most of the file has been read.
    std::fputs("4OFF\n3 1 3 0\n0 0 0 0\n1 0 0 0\n0 1 0 0\n3 0 1 7\n", file);
    std::fclose(file);
  }
  const struct {
    std::string object;
    std::string error;
  } cases[] = {
      {bad, "veltor: " + bad + ":6: vertex 7 is out of range (3 vertices, from 0)\n"},
      {"cube",
       "veltor: unknown object 'cube' (one of cross, 5-cell, tesseract, 16-cell, 24-cell, "
       "120-cell, 600-cell, duoprism:P,Q with P and Q from 3 to 24, or an object file)\n"},
      {"duoprism:2,5",
       "veltor: unknown object 'duoprism:2,5' (one of cross, 5-cell, tesseract, 16-cell, "
       "24-cell, 120-cell, 600-cell, duoprism:P,Q with P and Q from 3 to 24, or an object "
       "file)\n"},
      {folder.Path("missing.off"), "veltor: cannot read object file " + folder.Path("missing.off") +
                                       ": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    // Every kind of output is asked for at once, so a file begun before the object was refused
    // would be left in the folder.
    const ProcessRun run =
        RunVeltor({"--object=" + c.object, "--keys={Enter}", "--png=" + folder.Path("p.png"),
                   "--svg=" + folder.Path("p.svg"), "--gif=" + folder.Path("p.gif"),
                   "--save-object=" + folder.Path("o.4off")});
    EXPECT_EQ(run.exitStatus, 2) << c.object;
    EXPECT_EQ(run.err, c.error);
    EXPECT_EQ(run.out, "") << c.object;
    // Only the input written above may be there. The folder is shared by all the cases, so a file
    // left by one would fail those after it too.
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"bad.4off"}) << c.object;
  }
}
