// The files of --png, --svg and --gif by what stands at their path: a link is followed and kept,
// a FIFO and a device are written into as they are, "-" and /dev/stdout are standard output, and
// the messages name the files as they are spelled.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "files/output_file.h"
#include "support/child_process.h"
#include "support/test_files.h"

namespace fs = std::filesystem;

namespace {

const std::string kKeys = "--keys={Enter}1B";
const char* const kKinds[] = {"png", "svg", "gif"};

// The file each kind writes for kKeys, as it writes it to a regular file.
std::string Reference(const ScratchFolder& folder, const std::string& kind) {
  const std::string path = folder.Path("reference." + kind);
  if (!fs::exists(path)) {
    EXPECT_EQ(RunVeltor({kKeys, "--" + kind + "=" + path}).exitStatus, 0);
  }
  return ReadWholeFile(path);
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A link to the process's own standard output, as /dev/stdout is.
std::string StandardOutputLink(const ScratchFolder& folder) {
  const std::string link = folder.Path("stdout");
  if (!fs::is_symlink(link)) fs::create_symlink("/proc/self/fd/1", link);
  return link;
}

bool IsKind(const std::string& path, mode_t kind) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

}  // namespace

TEST(OutputFiles, ALinkIsFollowedAndKept) {
  ScratchFolder folder;
  fs::create_directory(folder.Path("elsewhere"));
  for (const std::string kind : kKinds) {
    SCOPED_TRACE(kind);
    const std::string expected = Reference(folder, kind);
    // To a file that is there, to nothing yet (in another folder), and through a second link.
    const std::string there = folder.Path("there." + kind);
    std::ofstream(there) << "old";
    fs::create_symlink("there." + kind, folder.Path("to-there." + kind));
    fs::create_symlink("elsewhere/new." + kind, folder.Path("to-new." + kind));
    fs::create_symlink("to-there." + kind, folder.Path("to-link." + kind));
    const struct {
      std::string link, target;
    } cases[] = {{"to-there." + kind, there},
                 {"to-new." + kind, folder.Path("elsewhere/new." + kind)},
                 {"to-link." + kind, there}};
    for (const auto& c : cases) {
      std::remove(c.target.c_str());
      const ProcessRun run = RunVeltor({kKeys, "--" + kind + "=" + folder.Path(c.link)});
      EXPECT_EQ(run.exitStatus, 0) << c.link << ": " << run.err;
      EXPECT_TRUE(IsKind(folder.Path(c.link), S_IFLNK)) << c.link << " is no longer a link";
      EXPECT_TRUE(ReadWholeFile(c.target) == expected) << c.link;
    }
  }
  // Nothing is left beside the targets.
  std::vector<std::string> files = folder.Files();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files.size(), 1 + 5 * 3u);
  for (const auto& entry : fs::directory_iterator(folder.Path("elsewhere"))) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
  }
}

TEST(OutputFiles, AFifoIsWrittenIntoAsItIs) {
  ScratchFolder folder;
  for (const std::string kind : kKinds) {
    SCOPED_TRACE(kind);
    const std::string expected = Reference(folder, kind);
    const std::string fifo = folder.Path("pipe." + kind);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reading end is open before the run, so the run never waits for it; it is read until
    // the run has ended and the FIFO is empty.
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::atomic<bool> ended{false};
    std::string read;
    std::thread reader([&] {
      char buffer[65536];
      for (;;) {
        const bool last = ended.load();
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
          read.append(buffer, static_cast<std::size_t>(n));
        } else if (last) {
          break;
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
    });
    const ProcessRun run = RunVeltor({kKeys, "--" + kind + "=" + fifo});
    ended = true;
    reader.join();
    close(fd);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(read == expected) << read.size() << " bytes where " << expected.size();
    EXPECT_TRUE(IsKind(fifo, S_IFIFO));
  }
}

TEST(OutputFiles, ADeviceIsWrittenIntoAsItIsOrRefusedWithOneLine) {
  if (geteuid() != 0) GTEST_SKIP() << "mknod needs root";
  ScratchFolder folder;
  // Linux's null and full devices, made afresh in the scratch folder.
  const std::string null = folder.Path("null"), full = folder.Path("full-\xC3\xBC");
  ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  for (const std::string kind : kKinds) {
    SCOPED_TRACE(kind);
    const ProcessRun intoNull = RunVeltor({kKeys, "--" + kind + "=" + null});
    EXPECT_EQ(intoNull.exitStatus, 0) << intoNull.err;
    EXPECT_EQ(intoNull.err, "");
    const ProcessRun intoFull = RunVeltor({kKeys, "--" + kind + "=" + full});
    EXPECT_EQ(intoFull.exitStatus, 1);
    EXPECT_EQ(intoFull.err, "veltor: cannot write " + full + ": No space left on device\n");
    EXPECT_TRUE(IsKind(null, S_IFCHR) && IsKind(full, S_IFCHR));
  }
  // A PNG larger than a buffer fails inside the encoder: still the one line with its reason.
  const ProcessRun large = RunVeltor({"--keys={Enter}BP12", "--video-memory=512", "--png=" + full});
  EXPECT_EQ(large.exitStatus, 1);
  EXPECT_EQ(large.err, "veltor: cannot write " + full + ": No space left on device\n");
  EXPECT_EQ(folder.Files().size(), 2u);
}

TEST(OutputFiles, StandardOutputTakesThePictureAlone) {
  ScratchFolder folder;
  for (const std::string kind : kKinds) {
    SCOPED_TRACE(kind);
    const std::string expected = Reference(folder, kind);
    // "-", and a path to the file that standard output writes: a link as /dev/stdout is, made
    // here so that a fault cannot replace the system's.
    const ProcessRun dash = RunVeltor({kKeys, "--" + kind + "=-"});
    EXPECT_EQ(dash.exitStatus, 0) << dash.err;
    EXPECT_TRUE(dash.out == expected) << dash.out.size() << " bytes where " << expected.size();
    const ProcessRun named = RunVeltor({kKeys, "--" + kind + "=" + StandardOutputLink(folder)});
    EXPECT_EQ(named.exitStatus, 0) << named.err;
    EXPECT_TRUE(named.out == expected) << named.out.size() << " bytes where " << expected.size();
    // Quitting writes the farewell line, which goes nowhere either.
    const ProcessRun quit = RunVeltor({"--keys={Enter}1Bq", "--" + kind + "=-"});
    EXPECT_EQ(quit.exitStatus, 0);
    EXPECT_EQ(quit.out.find("Thanks for using VELTOR"), std::string::npos);
  }
  // Without a file there, the text screen is standard output's as before.
  const ProcessRun text = RunVeltor({"--keys=q", "--png=" + folder.Path("q.png")});
  EXPECT_NE(text.out.find("Thanks for using VELTOR"), std::string::npos);
}

TEST(OutputFiles, StandardOutputRefusedWhereItCannotBeTheFiles) {
  ScratchFolder folder;
  const struct {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"--keys=1", "--png=-", "--gif=-"},
       "--png=- and --gif=- cannot both go to standard output; give one of them a file"},
      {{"--keys=1", "--svg=-", "--png=" + StandardOutputLink(folder)},
       "--png=- and --svg=- cannot both go"},
      {{"--display=terminal", "--svg=-"}, "--svg=- cannot go with --display=terminal"},
  };
  for (const auto& c : cases) {
    const ProcessRun run = RunVeltor(c.arguments);
    EXPECT_EQ(run.exitStatus, 2) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(OutputFiles, MessagesNameTheFileAsItIsSpelled) {
  ScratchFolder folder;
  const struct {
    std::string name;   // a folder that is not there
    std::string shown;  // as the message shows it
  } cases[] = {
      {"Bilder-\xC3\xBC\xE2\x82\xAC", "Bilder-\xC3\xBC\xE2\x82\xAC"},
      {"escape-\x1B[2J", "escape-\\x1B[2J"},
      {"line\nbreak", "line\\nbreak"},
      {"latin1-\xFC", "latin1-\\xFC"},
      {"c1-\xC2\x9B", "c1-\\xC2\\x9B"},
  };
  for (const auto& c : cases) {
    const ProcessRun run = RunVeltor({"--keys=1", "--png=" + folder.Path(c.name + "/a.png")});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("'" + folder.Path(c.shown + "/a.png") + "': the folder " +
                           folder.Path(c.shown) + " does not exist"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
  }
}

TEST(OutputFiles, PrintableFileNameKeepsUtf8AndEscapesTheRest) {
  const struct {
    std::string name, shown;
  } cases[] = {
      {"plain.png", "plain.png"},
      {"\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"a\tb\x7F", "a\\tb\\x7F"},
      {"\xC0\xAF", "\\xC0\\xAF"},                    // an overlong '/'
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"\xE2\x82", "\\xE2\\x82"},                    // cut short
      {"\xC2\xA0", "\xC2\xA0"},                      // the first code point after the C1 controls
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableFileName(c.name), c.shown) << c.shown;
}
