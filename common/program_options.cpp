#include "common/program_options.h"

#include <algorithm>
#include <cstdio>

#include "common/fatal_exit.h"
#include "common/file_open.h"
#include "common/process_setup.h"

namespace sheet {
namespace {

constexpr int kUsageErrorStatus = 2;
// The lines of --help fit an 80-column console.
constexpr std::size_t kHelpWidth = 79;
// An option whose name and value take more puts its help on the line below.
constexpr std::size_t kWidestLabel = 16;

void Print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// Whether `argument` is one of the spellings in `name` ("-v, --verbose").
bool Spells(std::string_view name, std::string_view argument) {
  for (;;) {
    const std::size_t comma = name.find(", ");
    if (name.substr(0, comma) == argument) return true;
    if (comma == std::string_view::npos) return false;
    name.remove_prefix(comma + 2);
  }
}

std::string FirstSpelling(const ProgramOption& option) {
  return std::string(option.name.substr(0, option.name.find(", ")));
}

// "--scale FACTOR", "-v, --verbose": the option as its help shows it.
std::string Label(const ProgramOption& option) {
  std::string label(option.name);
  if (!option.value.empty()) label.append(" ").append(option.value);
  return label;
}

// An argument meant as an option; "-" alone is a name.
bool LooksLikeOption(std::string_view argument) {
  return argument.size() > 1 && argument.front() == '-';
}

// `text` in lines of at most `width` characters, broken at spaces (a word
// longer than that takes a line of its own).
std::vector<std::string_view> Wrap(std::string_view text, std::size_t width) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.size();
    if (end > width) {
      const std::size_t space = text.rfind(' ', width);
      end = space != std::string_view::npos && space > 0 ? space : text.find(' ');
      if (end == std::string_view::npos) end = text.size();
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end);
    if (!text.empty()) text.remove_prefix(1);  // the space at the break
  }
  return lines;
}

// A program's whole table: -v and -C, its own options, then --help and
// --version, which print their text and end the run. The first ones each
// have their place in the usage line and their help; the last two share
// one line of help and are left out of the usage line.
class OptionTable {
 public:
  explicit OptionTable(const ProgramDescription& program) : program_(program) {
    listed_.push_back({"-v, --verbose",
                       "",
                       program.verbose_help,
                       {},
                       [this](const std::string&) -> ArgumentError {
                         chosen_.verbose = true;
                         return std::nullopt;
                       }});
    listed_.push_back({"-C", "DIR", program.directory_help, "a directory",
                       [this](const std::string& directory) -> ArgumentError {
                         chosen_.directory = directory;
                         return std::nullopt;
                       }});
    listed_.insert(listed_.end(), program.options.begin(), program.options.end());
    requests_.push_back({"--help", "", "", {}, [this](const std::string&) -> ArgumentError {
                           printed_ = Help();
                           return std::nullopt;
                         }});
    requests_.push_back({"--version", "", "", {}, [this](const std::string&) -> ArgumentError {
                           printed_ = std::string(program_.name) + " " + SHEET_VERSION + "\n";
                           return std::nullopt;
                         }});
  }
  OptionTable(const OptionTable&) = delete;
  OptionTable& operator=(const OptionTable&) = delete;

  // The row that `argument` spells, or nullptr.
  const ProgramOption* Find(std::string_view argument) const {
    for (const auto* rows : {&listed_, &requests_}) {
      for (const ProgramOption& option : *rows) {
        if (Spells(option.name, argument)) return &option;
      }
    }
    return nullptr;
  }

  // "sheetmesh [-v] [-C DIR] [--scale FACTOR] [-o FILE] MESH.msh"
  std::string Synopsis() const {
    std::string synopsis = program_.name;
    for (const ProgramOption& option : listed_) {
      synopsis.append(" [").append(FirstSpelling(option));
      if (!option.value.empty()) synopsis.append(" ").append(option.value);
      synopsis += "]";
    }
    if (!program_.operands.empty()) synopsis.append(" ").append(program_.operands);
    return synopsis;
  }

  std::string Help() const {
    std::string help = "usage: " + Synopsis() + "\n" + std::string(program_.about);
    std::size_t label_width = 0;
    for (const ProgramOption& option : listed_) {
      const std::size_t width = Label(option).size();
      if (width <= kWidestLabel) label_width = std::max(label_width, width);
    }
    const std::size_t column = 2 + label_width + 2;
    const std::string indent(column, ' ');
    for (const ProgramOption& option : listed_) {
      const std::string label = "  " + Label(option);
      help += label;
      const std::vector<std::string_view> lines = Wrap(option.help, kHelpWidth - column);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0 && label.size() + 2 <= column) {
          help += std::string(column - label.size(), ' ');
        } else {
          help += "\n" + indent;
        }
        help += lines[i];
      }
      help += "\n";
    }
    std::string requests;
    for (const ProgramOption& option : requests_) {
      requests += (requests.empty() ? "  " : ", ") + std::string(option.name);
    }
    return help + requests + "\n";
  }

  // What the shared options asked for.
  const ProgramOptions& chosen() const { return chosen_; }
  // The text that --help or --version asked to print.
  const std::optional<std::string>& printed() const { return printed_; }

 private:
  const ProgramDescription& program_;
  std::vector<ProgramOption> listed_;
  std::vector<ProgramOption> requests_;
  ProgramOptions chosen_;
  std::optional<std::string> printed_;
};

}  // namespace

std::string ProgramSynopsis(const ProgramDescription& program) {
  return OptionTable(program).Synopsis();
}

void PrintProgramLine(const char* program, const std::string& text) {
  Print(stderr, std::string(program) + ": " + text + "\n");
}

std::optional<int> ParseProgramOptions(int argc, char** argv, const ProgramDescription& program,
                                       ProgramOptions& options) {
  PrepareProcess();
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  OptionTable table(program);
  ArgumentError error;  // the first one; the arguments are still read for --help
  const auto note = [&error](ArgumentError found) {
    if (!error) error = std::move(found);
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const ProgramOption* option = table.Find(argument);
    if (option == nullptr) {
      if (!LooksLikeOption(argument)) {
        if (program.take_operand) note(program.take_operand(argument));
      } else if (program.unknown == UnknownArguments::refused) {
        note("unknown option " + argument);
      }
      continue;
    }
    std::string value;
    if (!option->value.empty()) {
      if (i + 1 < arguments.size()) value = arguments[++i];
      if (value.empty()) {
        note(FirstSpelling(*option) + " needs " +
             std::string(option->needs.empty() ? option->value : option->needs));
        continue;
      }
    }
    if (option->take) note(option->take(value));
    if (table.printed()) {
      Print(stdout, *table.printed());
      return 0;
    }
  }
  if (!error && program.check) error = program.check();
  if (error) {
    PrintProgramLine(program.name, *error + " (usage: " + table.Synopsis() + ")");
    return kUsageErrorStatus;
  }
  options = table.chosen();
  if (!options.directory.empty()) {
    const std::string failed = ChangeDirectory(options.directory.c_str());
    if (!failed.empty()) {
      PrintProgramLine(
          program.name,
          DescribeFailure({options.directory, 0, 0, "cannot change to this directory: " + failed}));
      return 1;
    }
  }
  return std::nullopt;
}

}  // namespace sheet
