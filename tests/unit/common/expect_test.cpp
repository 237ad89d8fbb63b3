// The required reads: the value, or a failure "FILE:LINE:COL: expected WHAT,
// found ..." that points at the offending characters, wherever the read
// blocks fell.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/expect.h"
#include "common/fatal_exit.h"
#include "tests/unit/common/reader_sources.h"

namespace sheet {
namespace {

using testing::BlockDescriptor;

// The failure of `read` on `reader`, or "no failure".
template <typename Read>
std::string Failure(TextReader& reader, Read read) {
  // what() of a RunFailure is the whole message with its place; any other exception is not caught
  // here and fails the test.
  try {
    read(reader);
  } catch (const RunFailure& failure) {
    return failure.what();
  }
  return "no failure";
}

template <typename Read>
std::string Failure(const std::string& text, Read read) {
  // Every text case reads from a reader named Ana.csv with the default block size, hence that
  // prefix in the expected messages.
  TextReader reader(std::string_view(text), "Ana.csv");
  return Failure(reader, read);
}

TEST(Expect, ReadsTheValues) {
  const std::string text = "12,-2.5e1\r\nline two\r\n";
  TextReader reader(std::string_view(text), "Ana.csv");
  EXPECT_EQ(ExpectInt(reader, "the count"), 12);
  EXPECT_EQ(ExpectChar(reader, "a separator"), ',');
  EXPECT_EQ(ExpectReal(reader, "the current"), -25.0);
  // The CRLF after the real comes back as a single '\n'.
  EXPECT_EQ(ExpectChar(reader, "the line end"), '\n');
  LineBuffer line;
  ExpectLine(reader, line, "line two");
  // The line is returned with its end folded to '\n'.
  EXPECT_EQ(line.view(), "line two\n");
}

TEST(Expect, FailureNamesPlaceWhatWasExpectedAndWhatWasFound) {
  auto int_read = [](TextReader& r) { ExpectInt(r, "the first material number"); };
  auto real_read = [](TextReader& r) { ExpectReal(r, "the current"); };
  auto char_read = [](TextReader& r) { ExpectChar(r, "a separator"); };
  auto line_read = [](TextReader& r) {
    LineBuffer line;
    ExpectLine(r, line, "the title line");
  };
  EXPECT_EQ(Failure("Title\r\n2DIM\r\n3\r\n1,  COIL,3",
                    [&](TextReader& r) {
                      LineBuffer line;
                      ReadLine(r, line);
                      ReadLine(r, line);
                      ExpectInt(r, "the row count");
                      ExpectInt(r, "the region number");
                      ExpectChar(r, "a separator");
                      int_read(r);
                    }),
            "Ana.csv:4:5: expected the first material number, found \"COIL\"");
  EXPECT_EQ(Failure("", int_read),
            "Ana.csv:1:1: expected the first material number, found end of file");
  EXPECT_EQ(Failure("\r\n\r\n  ", real_read),
            "Ana.csv:3:3: expected the current, found end of file");
  EXPECT_EQ(Failure("  .e5", real_read), "Ana.csv:1:3: expected the current, found \".e5\"");
  // Eleven digits are beyond a 32-bit int; the whole run of digits is quoted and marked out of
  // range, placed at its first digit.
  EXPECT_EQ(
      Failure("\r\n12345678901,", int_read),
      "Ana.csv:2:1: expected the first material number, found \"12345678901\" (out of range)");
  EXPECT_EQ(Failure("1e999", real_read),
            "Ana.csv:1:1: expected the current, found \"1e999\" (out of range)");
  // The \x1a character reads as end of file, so the char read at column 3 finds nothing although
  // "cd" follows.
  EXPECT_EQ(Failure("ab\x1a"
                    "cd",
                    [&](TextReader& r) {
                      r.Get();
                      r.Get();
                      char_read(r);
                    }),
            "Ana.csv:1:3: expected a separator, found end of file");
  // The third line read finds nothing after "b" and is placed just past it, at column 2.
  EXPECT_EQ(Failure("a\r\nb",
                    [&](TextReader& r) {
                      line_read(r);
                      line_read(r);
                      line_read(r);
                    }),
            "Ana.csv:2:2: expected the title line, found end of file");
}

// A token too long to keep in the reader's window is consumed when it is
// rejected; the message still points at its start and shows how it began,
// exactly as for a token that is left unread.
TEST(Expect, RejectedLongTokenIsDescribedWhereItBegan) {
  // A 41-character and a 201-character token give the same message: the first 20 characters and an
  // ellipsis, at the column where the token began.
  const std::string kept = "1" + std::string(40, '0');
  const std::string long_int = "1" + std::string(200, '0');
  const std::string huge_int = "-" + std::string(3 * TextReader::kBlockSize, '9');
  auto second_int = [](TextReader& r) {
    ExpectInt(r, "the count");
    ExpectInt(r, "the first material number");
  };
  for (const std::string& token : {kept, long_int}) {
    EXPECT_EQ(Failure("7\r\n  " + token + ",", second_int),
              "Ana.csv:2:3: expected the first material number, found "
              "\"10000000000000000000...\" (out of range)");
  }
  // A tab counts as one column, so this token starts at column 2.
  EXPECT_EQ(Failure("7\r\n\t" + huge_int + ",", second_int),
            "Ana.csv:2:2: expected the first material number, found "
            "\"-9999999999999999999...\" (out of range)");

  // Get steps over the x, so each token below starts at column 2.
  auto real_read = [](TextReader& r) {
    r.Get();
    ExpectReal(r, "the current");
  };
  EXPECT_EQ(Failure("x" + std::string(400, '9') + ".5,", real_read),
            "Ana.csv:1:2: expected the current, found \"99999999999999999999...\" (out of range)");
  EXPECT_EQ(Failure("x1e" + std::string(200, '9'), real_read),
            "Ana.csv:1:2: expected the current, found \"1e999999999999999999...\" (out of range)");

  // The same with block ends inside the token and at its line's start.
  const std::string text = "7\r\n" + long_int + ",";
  for (const std::size_t block : {1, 2, 3, 7, 64, 65, 100}) {
    TextReader reader(std::string_view(text), "Ana.csv", block);
    EXPECT_EQ(Failure(reader, second_int),
              "Ana.csv:2:1: expected the first material number, found "
              "\"10000000000000000000...\" (out of range)")
        << "blocks of " << block;
  }
}

// The note of a rejected token serves only the failure of that read.
TEST(Expect, LaterFailuresDescribeWhatFollowsTheRejectedToken) {
  const std::string long_int = "1" + std::string(200, '0');
  for (const std::string& after : {std::string("x"), std::string("")}) {
    const std::string text = long_int + after;
    TextReader reader(std::string_view(text), "Ana.csv");
    std::int32_t value = 0;
    // The rejected 201-character token is consumed, so the next read starts at column 202.
    ASSERT_EQ(ScanIntField(reader, value), FieldStatus::out_of_range);
    // With nothing after the token, end of file is reported at column 202 instead of the earlier
    // token.
    EXPECT_EQ(Failure(reader, [](TextReader& r) { ExpectInt(r, "a number"); }),
              after.empty() ? "Ana.csv:1:202: expected a number, found end of file"
                            : "Ana.csv:1:202: expected a number, found \"x\"");
  }
  const std::string text = long_int + "-99999999999,";
  TextReader reader(std::string_view(text), "Ana.csv");
  std::int32_t value = 0;
  ASSERT_EQ(ScanIntField(reader, value), FieldStatus::out_of_range);
  // The second token is described by itself, with its own text and column, not by the first
  // token's note.
  EXPECT_EQ(Failure(reader, [](TextReader& r) { ExpectInt(r, "a number"); }),
            "Ana.csv:1:202: expected a number, found \"-99999999999\" (out of range)");
}

TEST(Expect, FailAtGivesAMessageOfItsOwnAtTheReadersPlace) {
  EXPECT_EQ(Failure("PMAG\r\n",
                    [](TextReader& r) {
                      r.Get();
                      // FailAt puts its message after the place with no "expected ... found";
                      // after one Get the column is 2.
                      FailAt(r, "a magnet needs three values");
                    }),
            "Ana.csv:1:2: a magnet needs three values");
}

TEST(Expect, DescriptionIsMadeOnlyOnFailure) {
  int made = 0;
  auto what = [&] {
    ++made;
    return std::string("node 3 of element 7");
  };
  const std::string text = "5 6 x";
  TextReader reader(std::string_view(text), "Model.msh");
  // Each read takes the description as a callable and calls it only when it fails, so made stays 0
  // through these three.
  ExpectInt(reader, what);
  ExpectReal(reader, what);
  ExpectChar(reader, what);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(Failure(reader, [&](TextReader& r) { ExpectInt(r, what); }),
            "Model.msh:1:5: expected node 3 of element 7, found \"x\"");
  EXPECT_EQ(made, 1);
}

// Lines and columns of failures past the first megabyte of a file, and
// across read blocks that split line ends.
TEST(Expect, PlaceIsRightAcrossReadBlocks) {
  std::string text;
  const int kLines = 40000;
  // Five fields per line are read in a loop until the "x" after three spaces, which sits on the
  // line after the last number line, at column 4.
  for (int i = 1; i <= kLines; ++i) text += std::to_string(i) + ",1.5,2.5\r\n";
  text += "   x";
  TextReader reader(std::string_view(text), "Model.msh");
  EXPECT_EQ(
      Failure(reader,
              [](TextReader& r) {
                for (;;) {
                  ExpectInt(r, "the node number");
                  ExpectChar(r, "a separator");
                  ExpectReal(r, "x");
                  ExpectChar(r, "a separator");
                  ExpectReal(r, "y");
                }
              }),
      "Model.msh:" + std::to_string(kLines + 1) + ":4: expected the node number, found \"x\"");

  // "1\n2\r\n\n  34 y": a lone CR is white space to a field read.
  TextReader blocks(BlockDescriptor({"1\r", "\n2\r", "\r\n", "\r", "\n  3", "4 y"}), "Model.msh");
  EXPECT_EQ(Failure(blocks,
                    [](TextReader& r) {
                      for (;;) ExpectInt(r, "a number");
                    }),
            "Model.msh:4:6: expected a number, found \"y\"");
}

TEST(Expect, FailureTextWithAndWithoutAPlace) {
  // A zero line and column shorten the prefix to the file name alone, and an empty file name drops
  // the prefix altogether.
  EXPECT_EQ(DescribeFailure({"Ana.csv", 7, 3, "expected x, found \"y\""}),
            "Ana.csv:7:3: expected x, found \"y\"");
  EXPECT_EQ(
      DescribeFailure({"Prop.csv", 0, 0, "cannot open for reading: no such file or directory"}),
      "Prop.csv: cannot open for reading: no such file or directory");
  EXPECT_EQ(DescribeFailure({"", 0, 0, "out of memory"}), "out of memory");
}

}  // namespace
}  // namespace sheet
