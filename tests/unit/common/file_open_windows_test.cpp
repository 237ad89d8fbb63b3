// Opening inputs and outputs on Windows, where the sharing rules are the
// share modes of CreateFileW: another handle on the file, as another program
// would hold it, with the access and sharing that program asks for. An input
// shares reading only; an output shares nothing and is emptied only once it
// is held. Descriptors are in binary mode; names are UTF-8.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/wide_text.h"
#include "tests/support/test_dir.h"

namespace sheet {
namespace {

// A handle on `path` that another program holds until it is destroyed.
class OtherHandle {
 public:
  OtherHandle(const std::string& path, DWORD access, DWORD share)
      : handle_(CreateFileW(WidenUtf8(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << "the other program could not open " << path;
  }
  ~OtherHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  OtherHandle(const OtherHandle&) = delete;
  OtherHandle& operator=(const OtherHandle&) = delete;

 private:
  HANDLE handle_;
};

// How other programs hold a file: an editor writing it and sharing nothing,
// a program writing it that lets others read and write, a viewer reading it
// that lets others only read, and one reading it that lets others do all.
struct Holder {
  const char* name;
  DWORD access;
  DWORD share;
};
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
const Holder kWriters[] = {{"a writer sharing nothing", GENERIC_WRITE, 0},
                           {"a writer sharing all", GENERIC_WRITE, kShareAll}};
const Holder kReaders[] = {{"a reader sharing reading", GENERIC_READ, FILE_SHARE_READ},
                           {"a reader sharing all", GENERIC_READ, kShareAll}};

std::string OpenFailure(int (*open)(const char*), const std::string& path) {
  try {
    _close(open(path.c_str()));
  } catch (const RunFailure& failure) {
    return failure.what();
  }
  return "no failure";
}

class FileOpenWindowsTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return dir_ / name; }
  OpenResult Input(const std::string& name) { return Kept(TryOpenInput(Path(name).c_str())); }
  OpenResult Output(const std::string& name) { return Kept(TryOpenOutput(Path(name).c_str())); }

  void TearDown() override {
    for (int fd : open_) _close(fd);
  }

  testing::TempDir dir_;

 private:
  OpenResult Kept(OpenResult result) {
    if (result.fd >= 0) open_.push_back(result.fd);
    return result;
  }
  std::vector<int> open_;
};

TEST_F(FileOpenWindowsTest, InputIsReadByteForByte) {
  const std::string bytes("line\r\nline\n\x1a end\r", 17);
  dir_.Write("Ana.csv", bytes);
  const OpenResult input = Input("Ana.csv");
  ASSERT_GE(input.fd, 0);
  char text[64];
  EXPECT_EQ(_read(input.fd, text, sizeof text), static_cast<int>(bytes.size()));
  EXPECT_EQ(std::string(text, bytes.size()), bytes) << "no text-mode translation";
  EXPECT_EQ(_write(input.fd, "x", 1), -1) << "an input is not writable";
}

TEST_F(FileOpenWindowsTest, OutputIsWrittenByteForByte) {
  const OpenResult output = Output("t-node-data.txt");
  ASSERT_GE(output.fd, 0);
  EXPECT_EQ(_write(output.fd, "1\n2\r\n\x1a", 6), 6);
  _close(output.fd);
  EXPECT_EQ(dir_.Read("t-node-data.txt"), "1\n2\r\n\x1a");
}

TEST_F(FileOpenWindowsTest, InputFailsWhileAnotherProgramWritesIt) {
  for (const Holder& writer : kWriters) {
    const std::string name = std::string(writer.name) + ".csv";
    dir_.Write(name, "being written");
    {
      OtherHandle held(Path(name), writer.access, writer.share);
      const OpenResult input = Input(name);
      EXPECT_EQ(input.fd, -1) << writer.name;
      EXPECT_EQ(input.error, OpenError::in_use) << writer.name;
      EXPECT_EQ(OpenFailure(OpenInput, Path(name)),
                Path(name) + ": cannot open for reading: in use by another program");
    }
    EXPECT_GE(Input(name).fd, 0) << "the file was let go";
  }
}

TEST_F(FileOpenWindowsTest, InputIsSharedWithReaders) {
  dir_.Write("Model.msh", "mesh");
  for (const Holder& reader : kReaders) {
    OtherHandle held(Path("Model.msh"), reader.access, reader.share);
    EXPECT_GE(Input("Model.msh").fd, 0) << reader.name;
    EXPECT_GE(Input("Model.msh").fd, 0) << "a second input beside " << reader.name;
  }
}

TEST_F(FileOpenWindowsTest, NobodyWritesAnOpenInput) {
  dir_.Write("Prop.csv", "properties");
  ASSERT_GE(Input("Prop.csv").fd, 0);
  const HANDLE writer = CreateFileW(WidenUtf8(Path("Prop.csv")).c_str(), GENERIC_WRITE, kShareAll,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  EXPECT_EQ(Output("Prop.csv").error, OpenError::in_use);
  EXPECT_EQ(dir_.Read("Prop.csv"), "properties");
}

TEST_F(FileOpenWindowsTest, OutputHeldByAnotherProgramIsNeitherOpenedNorEmptied) {
  std::vector<Holder> holders(std::begin(kWriters), std::end(kWriters));
  holders.insert(holders.end(), std::begin(kReaders), std::end(kReaders));
  for (const Holder& holder : holders) {
    dir_.Write("t-cntl-data.txt", "held by another program");
    {
      OtherHandle held(Path("t-cntl-data.txt"), holder.access, holder.share);
      const OpenResult output = Output("t-cntl-data.txt");
      EXPECT_EQ(output.fd, -1) << holder.name;
      EXPECT_EQ(output.error, OpenError::in_use) << holder.name;
      EXPECT_EQ(OpenFailure(OpenOutput, Path("t-cntl-data.txt")),
                Path("t-cntl-data.txt") + ": cannot open for writing: in use by another program");
    }
    EXPECT_EQ(dir_.Read("t-cntl-data.txt"), "held by another program") << holder.name;
  }
}

TEST_F(FileOpenWindowsTest, OutputIsCreatedOrEmptied) {
  ASSERT_GE(Output("t-node-data.txt").fd, 0);
  EXPECT_EQ(dir_.Read("t-node-data.txt"), "");
  dir_.Write("t-felm-data.txt", "from an earlier run");
  ASSERT_GE(Output("t-felm-data.txt").fd, 0);
  EXPECT_EQ(dir_.Read("t-felm-data.txt"), "");
  EXPECT_EQ(Output("t-felm-data.txt").error, OpenError::in_use) << "held by the first output";
}

TEST_F(FileOpenWindowsTest, ADirectoryOrAMissingFile) {
  ASSERT_TRUE(CreateDirectoryW(WidenUtf8(Path("Prop.csv")).c_str(), nullptr));
  EXPECT_EQ(OpenFailure(OpenInput, Path("Prop.csv")),
            Path("Prop.csv") + ": cannot open for reading: is a directory");
  EXPECT_EQ(OpenFailure(OpenOutput, Path("Prop.csv")),
            Path("Prop.csv") + ": cannot open for writing: is a directory");
  EXPECT_EQ(Input("Ana.csv").error, OpenError::not_found);
  EXPECT_EQ(OpenFailure(OpenInput, Path("Ana.csv")),
            Path("Ana.csv") + ": cannot open for reading: no such file or directory");
  EXPECT_EQ(Output("no-such-directory/t-lcs-data.txt").error, OpenError::not_found);
  EXPECT_FALSE(FileExists(Path("Ana.csv").c_str()));
  EXPECT_TRUE(FileExists(Path("Prop.csv").c_str()));
}

// Names outside the ANSI code page keep their meaning: they are UTF-8 here,
// and the file made under the wide name is the one opened.
TEST_F(FileOpenWindowsTest, UnicodeNames) {
  const std::string name = "модель-模型.csv";
  const HANDLE made = CreateFileW(WidenUtf8(Path(name)).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(made, "title", 5, &written, nullptr));
  CloseHandle(made);
  const OpenResult input = Input(name);
  ASSERT_GE(input.fd, 0);
  char text[8];
  EXPECT_EQ(_read(input.fd, text, sizeof text), 5);
  EXPECT_TRUE(FileExists(Path(name).c_str()));
  EXPECT_EQ(dir_.List(), std::vector<std::string>{name});
}

}  // namespace
}  // namespace sheet
