// Reading and writing object files, 4OFF and the plain form, with one line for every fault.
#include "files/object_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_set>
#include <vector>

#include "files/output_file.h"

namespace {

// The words of one line that holds any, comments left out.
struct Line {
  // Counted from 1 over all lines of the text, the blank and comment-only ones included, so that
  // messages name the line an editor shows.
  int number;
  // Views into the text given to WordsOf, not copies: that text must outlive every Line made from
  // it.
  std::vector<std::string_view> words;
};

// Cuts the text at each newline, drops what follows a '#', and splits the rest at blanks. Lines
// left without words are not returned, so the parsers can rely on words[0] being there.
std::vector<Line> WordsOf(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  for (bool more = true; more;) {
    ++number;
    const std::size_t end = text.find('\n');
    more = end != std::string_view::npos;
    std::string_view line = text.substr(0, end);
    text = more ? text.substr(end + 1) : std::string_view{};
    line = line.substr(0, line.find('#'));
    // Carriage returns count as blanks below, so a file with CR LF line ends gives the same words
    // as one with LF alone.
    Line words{number, {}};
    std::size_t at = 0;
    while (true) {
      at = line.find_first_not_of(" \t\r\f\v", at);
      if (at == std::string_view::npos) break;
      // With no blank after the last word the search gives npos, which min turns into the end of
      // the line.
      const std::size_t stop = std::min(line.find_first_of(" \t\r\f\v", at), line.size());
      words.words.push_back(line.substr(at, stop - at));
      at = stop;
    }
    if (!words.words.empty()) lines.push_back(std::move(words));
  }
  return lines;
}

// A word quoted for a message, cut short when long and with anything unprintable as '?'.
std::string Quoted(std::string_view word) {
  std::string shown;
  // Both bounds also hold off bytes above 0x7f, whether char is signed or not: 0xE9 is -23 or 233
  // and becomes '?' either way.
  for (char c : word.substr(0, 40)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (word.size() > 40) shown += "...";
  return "'" + shown + "'";
}

// The whole word must be used up: "12x" and "1.5" give nothing, nor does a number too large for
// long long or one with a leading '+', which from_chars does not take.
std::optional<long long> WholeNumber(std::string_view word) {
  long long value = 0;
  const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (fault != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<double> FiniteNumber(std::string_view word) {
  // from_chars takes no leading '+', so one is removed here. "+-1" keeps its '+' and so is
  // refused; otherwise it would be read as -1.
  if (word.size() > 1 && word[0] == '+' && word[1] != '-') word.remove_prefix(1);
  double value = 0;
  const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars also reads "inf" and "nan" as numbers; the isfinite test turns them away.
  if (fault != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// A comma goes wherever a multiple of three digits is left: 1234567 has six left after the first
// digit and three after the fourth, giving 1,234,567.
std::string Thousands(long long n) {
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// What both parsers share: the object being filled and the place for the one message. It holds
// references only, so the name, object and error string must outlive it.
class Reader {
 public:
  Reader(const std::string& name, Object& object, std::string& error)
      : name_(name), object_(object), error_(error) {}

  // Returns false in every case, so that a caller can report a fault and give up in one return
  // statement.
  bool Fail(int line, const std::string& what) {
    error_ = name_ + ":" + std::to_string(line) + ": " + what;
    return false;
  }

  // `first` is the index of the first coordinate among the words: 0 in a 4OFF file, 1 after the
  // "v" of the plain form. The vertex is added only once all four coordinates have been read.
  bool Vertex(const Line& line, std::size_t first) {
    if (line.words.size() - first != 4) {
      return Fail(line.number, "a vertex needs four coordinates, x y z w, not " +
                                   std::to_string(line.words.size() - first));
    }
    if (static_cast<int>(object_.vertices.size()) == kMostObjectVertices) {
      return Fail(line.number, "more than " + Thousands(kMostObjectVertices) + " vertices");
    }
    double c[4];
    for (std::size_t i = 0; i < 4; ++i) {
      const auto value = FiniteNumber(line.words[first + i]);
      if (!value) {
        return Fail(line.number,
                    "coordinate " + Quoted(line.words[first + i]) + " is not a finite number");
      }
      c[i] = *value;
    }
    object_.vertices.push_back(Point4{c[0], c[1], c[2], c[3]});
    return true;
  }

  // A vertex number as the file writes it, from `base`, turned into ours, from 1; `count` is
  // the number of vertices the file has (or will have).
  bool VertexNumber(const Line& line, std::string_view word, long long base, long long count,
                    int& number) {
    const auto value = WholeNumber(word);
    if (!value)
      return Fail(line.number, "vertex number " + Quoted(word) + " is not a whole number");
    // With 8 vertices, base 0 admits 0 to 7 and base 1 admits 1 to 8; both ranges become 1 to 8
    // below. The word needs no quoting in the message, since WholeNumber has let through only
    // digits and a minus sign.
    if (*value < base || *value >= count + base) {
      return Fail(line.number, "vertex " + std::string(word) + " is out of range (" +
                                   std::to_string(count) + " vertices, from " +
                                   std::to_string(base) + ")");
    }
    number = static_cast<int>(*value - base + 1);
    return true;
  }

  bool EdgeCountFits(int line) {
    // Called after the new edge has been added, hence '>' where the vertex check, made before
    // adding, uses '=='.
    if (static_cast<int>(object_.edges.size()) > kMostObjectEdges) {
      return Fail(line, "more than " + Thousands(kMostObjectEdges) + " edges");
    }
    return true;
  }

  const std::string& name_;
  Object& object_;
  std::string& error_;
};

// One key for an edge in either direction: 2 to 5 and 5 to 2 both give 5 in the upper 32 bits and
// 2 in the lower.
std::uint64_t EdgeKey(int a, int b) {
  const auto low = static_cast<std::uint32_t>(std::min(a, b));
  const auto high = static_cast<std::uint32_t>(std::max(a, b));
  return (std::uint64_t{high} << 32) | low;
}

// Adds the face's sides that are no edge yet, each from its lower vertex number to its higher;
// false when there come to be too many.
bool AddSides(Reader& reader, const Line& line, const std::vector<int>& face,
              std::unordered_set<std::uint64_t>& known) {
  for (std::size_t i = 0; i < face.size(); ++i) {
    const int a = face[i];
    // The last vertex is joined to the first again: face 1 2 3 has the sides 1-2, 2-3 and 3-1, the
    // last stored as 1-3.
    const int b = face[(i + 1) % face.size()];
    // A vertex named twice in a row makes no side. `known` is shared by all faces of the file, so
    // a side where two faces meet is added just once.
    if (a != b && known.insert(EdgeKey(a, b)).second) {
      reader.object_.edges.push_back(Edge{std::min(a, b), std::max(a, b)});
      if (!reader.EdgeCountFits(line.number)) return false;
    }
  }
  return true;
}

// Reads the sections strictly in order, vertices, faces, then cells, with `at` moving on one line
// for each item. The edges come from the faces' sides; the edge count in the file is checked
// against the limit but not against the edges found.
bool Parse4Off(const std::vector<Line>& lines, Reader& reader) {
  // The counts follow the 4OFF word on its line, or fill the next line.
  std::size_t at = 0;
  std::vector<std::string_view> counts(lines[0].words.begin() + 1, lines[0].words.end());
  int countsLine = lines[0].number;
  // A file of the 4OFF word alone leaves the counts empty and the line number at that word, so the
  // loop below reports the count of vertices as missing there.
  if (counts.empty() && lines.size() > 1) {
    counts = lines[1].words;
    countsLine = lines[1].number;
    at = 2;
  } else {
    at = 1;
  }
  static const char* const kCountNames[] = {"vertices", "faces", "edges", "cells"};
  long long n[4] = {};
  for (std::size_t i = 0; i < 4; ++i) {
    if (i >= counts.size()) {
      return reader.Fail(countsLine, std::string("the count of ") + kCountNames[i] +
                                         " is missing (4OFF needs vertices faces edges cells)");
    }
    const auto value = WholeNumber(counts[i]);
    if (!value || *value < 0) {
      return reader.Fail(countsLine, std::string("the count of ") + kCountNames[i] + " " +
                                         Quoted(counts[i]) + " is not a whole number");
    }
    n[i] = *value;
  }
  if (counts.size() > 4) return reader.Fail(countsLine, "more than four counts");
  if (n[0] > kMostObjectVertices) {
    return reader.Fail(countsLine, "more than " + Thousands(kMostObjectVertices) + " vertices");
  }
  if (n[2] > kMostObjectEdges) {
    return reader.Fail(countsLine, "more than " + Thousands(kMostObjectEdges) + " edges");
  }
  // The message points at the last line that holds any words, as there is no line for the missing
  // item.
  auto ended = [&](const char* what, long long read, long long wanted) {
    const int last = lines.back().number;
    return reader.Fail(last, "the file ends after " + std::to_string(read) + " of " +
                                 std::to_string(wanted) + " " + what);
  };
  Object& object = reader.object_;
  for (long long v = 0; v < n[0]; ++v, ++at) {
    if (at == lines.size()) return ended("vertices", v, n[0]);
    if (!reader.Vertex(lines[at], 0)) return false;
  }
  std::unordered_set<std::uint64_t> known;
  for (long long f = 0; f < n[1]; ++f, ++at) {
    if (at == lines.size()) return ended("faces", f, n[1]);
    const Line& line = lines[at];
    const auto size = WholeNumber(line.words[0]);
    if (!size || *size < 3) {
      return reader.Fail(line.number,
                         "a face needs at least three vertices, not " + Quoted(line.words[0]));
    }
    // This comes before the vector is made, so its size is bounded by the words really on the
    // line, however large a count the file states.
    if (static_cast<long long>(line.words.size()) - 1 < *size) {
      return reader.Fail(line.number, "the face names " + std::to_string(line.words.size() - 1) +
                                          " of its " + std::to_string(*size) + " vertices");
    }
    // Numbers after the face's vertices are its colour, which the program has no use for.
    std::vector<int> face(static_cast<std::size_t>(*size));
    for (std::size_t i = 0; i < face.size(); ++i) {
      if (!reader.VertexNumber(line, line.words[i + 1], 0, n[0], face[i])) return false;
    }
    if (!AddSides(reader, line, face, known)) return false;
    // Moved only after AddSides has read it; the face is empty from here on.
    object.faces.push_back(std::move(face));
  }
  // Cells are checked for form and for face numbers in range, but nothing of them is kept in the
  // object.
  for (long long c = 0; c < n[3]; ++c, ++at) {
    if (at == lines.size()) return ended("cells", c, n[3]);
    const Line& line = lines[at];
    const auto size = WholeNumber(line.words[0]);
    if (!size || *size < 1 || static_cast<long long>(line.words.size()) - 1 < *size) {
      return reader.Fail(line.number, "a cell needs the count of its faces and the faces");
    }
    for (std::size_t i = 1; i <= static_cast<std::size_t>(*size); ++i) {
      const auto face = WholeNumber(line.words[i]);
      if (!face || *face < 0 || *face >= n[1]) {
        return reader.Fail(line.number, "face " + Quoted(line.words[i]) + " is out of range (" +
                                            std::to_string(n[1]) + " faces, from 0)");
      }
    }
  }
  // Each loop leaves `at` just past its last item, so anything still there belongs to no section.
  if (at < lines.size()) {
    return reader.Fail(lines[at].number, "more lines than the counts give");
  }
  return true;
}

bool ParsePlain(const std::vector<Line>& lines, Reader& reader) {
  Object& object = reader.object_;
  // The vertices are read in a pass of their own, so that an edge or face may name a vertex given
  // further down, and `count` is final before any number is checked against it.
  for (const Line& line : lines) {
    if (line.words[0] == "v" && !reader.Vertex(line, 1)) return false;
  }
  const auto count = static_cast<long long>(object.vertices.size());
  std::unordered_set<std::uint64_t> known;
  // The faces wait here until all edges are read. The pointers stay good because `lines` is not
  // changed meanwhile; they give AddSides the line to name in a message.
  std::vector<std::pair<const Line*, std::vector<int>>> faces;
  for (const Line& line : lines) {
    const std::string_view kind = line.words[0];
    if (kind == "v") continue;
    if (kind == "e") {
      if (line.words.size() != 3) {
        return reader.Fail(line.number, "an edge needs two vertex numbers, not " +
                                            std::to_string(line.words.size() - 1));
      }
      int a = 0, b = 0;
      if (!reader.VertexNumber(line, line.words[1], 1, count, a) ||
          !reader.VertexNumber(line, line.words[2], 1, count, b)) {
        return false;
      }
      if (a == b)
        return reader.Fail(line.number,
                           "the edge joins vertex " + std::to_string(a) + " to itself");
      // An edge given again, in either direction, is passed over without a fault. The first keeps
      // the direction it was written in, unlike the sides that AddSides puts in order.
      if (known.insert(EdgeKey(a, b)).second) {
        object.edges.push_back(Edge{a, b});
        if (!reader.EdgeCountFits(line.number)) return false;
      }
    } else if (kind == "f") {
      if (line.words.size() < 4) {
        return reader.Fail(line.number, "a face needs at least three vertices, not " +
                                            std::to_string(line.words.size() - 1));
      }
      std::vector<int> face(line.words.size() - 1);
      for (std::size_t i = 0; i < face.size(); ++i) {
        if (!reader.VertexNumber(line, line.words[i + 1], 1, count, face[i])) return false;
      }
      faces.emplace_back(&line, std::move(face));
    } else {
      return reader.Fail(line.number, Quoted(kind) +
                                          " begins no line of an object: v x y z w, "
                                          "e i j or f i j k ...");
    }
  }
  // The faces' sides after the edges given, as 4OFF's come after its faces.
  for (auto& [line, face] : faces) {
    if (!AddSides(reader, *line, face, known)) return false;
    object.faces.push_back(std::move(face));
  }
  return true;
}

std::string Number(double value) {
  char text[32];
  const auto [end, fault] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, fault == std::errc{} ? end : text);
}

// Collects the sides of all faces, then looks up each edge in either direction. An object without
// edges passes; one with edges but no faces does not.
bool EveryEdgeIsAFacesSide(const Object& object) {
  std::unordered_set<std::uint64_t> sides;
  for (const std::vector<int>& face : object.faces) {
    for (std::size_t i = 0; i < face.size(); ++i) {
      sides.insert(EdgeKey(face[i], face[(i + 1) % face.size()]));
    }
  }
  for (const Edge& edge : object.edges) {
    if (sides.count(EdgeKey(edge.from, edge.to)) == 0) return false;
  }
  return true;
}

}  // namespace

bool ParseObjectText(std::string_view text, const std::string& name, Object& object,
                     std::string& error) {
  // Emptied first, so nothing of an earlier object remains; after a fault it may hold what was
  // read up to there.
  object = Object{};
  Reader reader(name, object, error);
  const std::vector<Line> lines = WordsOf(text);
  if (lines.empty()) return reader.Fail(1, "no object: the file has no vertices");
  // The first word of the first line that holds any decides the form, so comments and blank lines
  // may come before 4OFF.
  const bool ok =
      lines[0].words[0] == "4OFF" ? Parse4Off(lines, reader) : ParsePlain(lines, reader);
  if (!ok) return false;
  // Reached by a 4OFF file whose counts are zero, which Parse4Off accepts; a plain file without
  // vertices has already failed on its first line.
  if (object.vertices.empty())
    return reader.Fail(lines.back().number, "the object has no vertices");
  return true;
}

bool ReadObjectFile(const std::string& path, Object& object, std::string& error) {
  const bool standardInput = path == "-";
  const std::string name = standardInput ? "standard input" : PrintableFileName(path);
  // Opened in binary, so the bytes arrive unchanged on every platform; WordsOf deals with the line
  // ends.
  std::FILE* file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot read object file " + name + ": " + std::strerror(errno);
    return false;
  }
  std::string text;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  // Kept before fclose, which may set errno itself.
  const int fault = errno;
  if (!standardInput) std::fclose(file);
  if (failed) {
    error = "cannot read object file " + name + ": " + std::strerror(fault);
    return false;
  }
  if (!ParseObjectText(text, name, object, error)) return false;
  if (!FitToView(object)) {
    error = object.vertices.size() == 1
                ? name + ": the object is one vertex alone"
                : name + ": the object's " + std::to_string(object.vertices.size()) +
                      " vertices all lie at one point";
    return false;
  }
  return true;
}

// A 4OFF file holds no edges of their own: Parse4Off makes them from the faces. That form is
// therefore used only when every edge is a side of some face; otherwise the plain form is written,
// which lists the edges.
std::string ObjectFileText(const Object& object) {
  std::string text;
  auto vertexLine = [&text](const Point4& p) {
    text += Number(p.x) + " " + Number(p.y) + " " + Number(p.z) + " " + Number(p.w) + "\n";
  };
  if (EveryEdgeIsAFacesSide(object)) {
    // A set, so that an edge present twice or in both directions counts once, as it would when
    // read back.
    std::unordered_set<std::uint64_t> edges;
    for (const Edge& edge : object.edges) edges.insert(EdgeKey(edge.from, edge.to));
    // The comment line is dropped on reading, so the counts are still found on the next line that
    // holds words.
    text += "4OFF\n# vertices faces edges cells\n";
    text += std::to_string(object.vertices.size()) + " " + std::to_string(object.faces.size()) +
            " " + std::to_string(edges.size()) + " 0\n";
    for (const Point4& p : object.vertices) vertexLine(p);
    for (const std::vector<int>& face : object.faces) {
      text += std::to_string(face.size());
      // Vertex numbers run from 1 in the object and from 0 in 4OFF; the plain form below writes
      // them as they are.
      for (int v : face) text += " " + std::to_string(v - 1);
      text += "\n";
    }
    return text;
  }
  text += "# An object of four-space: v x y z w, e i j, f i j k ... (vertices from 1)\n";
  for (const Point4& p : object.vertices) {
    text += "v ";
    vertexLine(p);
  }
  for (const Edge& edge : object.edges) {
    text += "e " + std::to_string(edge.from) + " " + std::to_string(edge.to) + "\n";
  }
  for (const std::vector<int>& face : object.faces) {
    text += "f";
    for (int v : face) text += " " + std::to_string(v);
    text += "\n";
  }
  return text;
}

bool WriteObjectFile(const std::string& path, const Object& object, std::string& error) {
  return WriteWholeFile(path, ObjectFileText(object), error);
}
