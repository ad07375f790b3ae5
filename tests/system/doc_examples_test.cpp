// The examples of the README and the manual pages, run in the order written
// from an empty directory, each with the result it promises.
//
// An example is marked where it is written; nothing else runs:
//   README.md:    a line <!-- example --> right before the fenced block, and
//                 after it lines <!-- check: COMMAND --> or <!-- answer: KEY -->
//   manual page:  a line .\" example before the .EX block, and after it
//                 lines .\" check: COMMAND or .\" answer: KEY
// A check is a shell command run in the example's directory after it; it
// finds the example's output in $EXAMPLE_OUT and its errors in $EXAMPLE_ERR.
// An answer is the key given at the next burn error prompt.
//
// kelvaro-sim runs as it is. kelvaro, which needs a real port, runs on the
// workbench: the box on the port and the card in the slot the command line
// names, one fresh 27512 kept for all examples of a page.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/text_lines.h"

namespace {

struct Example {
  std::string where;  // file:line of its first command
  std::string commands;
  std::vector<std::string> checks;
  std::vector<std::string> answers;
};

std::vector<std::string> LinesOf(const std::string& path) {
  std::vector<std::string> lines = Lines(ReadWholeFile(path));
  EXPECT_FALSE(lines.empty()) << path << " cannot be read";
  return lines;
}

bool TakeMarker(const std::string& line, const std::string& open, const std::string& close,
                Example& example) {
  if (!line.starts_with(open) || !line.ends_with(close)) return false;
  std::string body = line.substr(open.size(), line.size() - open.size() - close.size());
  if (body.starts_with("check: ")) {
    example.checks.push_back(body.substr(7));
  } else if (body.starts_with("answer: ")) {
    example.answers.push_back(body.substr(8));
  } else {
    ADD_FAILURE() << example.where << ": unknown marker " << line;
  }
  return true;
}

std::vector<Example> MarkdownExamples(const std::string& path) {
  std::vector<std::string> lines = LinesOf(path);
  std::vector<Example> examples;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "<!-- example -->") continue;
    Example example;
    example.where = path + ":" + std::to_string(i + 3);
    if (i + 1 >= lines.size() || !lines[i + 1].starts_with("```")) {
      ADD_FAILURE() << path << ":" << i + 1 << ": an example marker without a fenced block after it";
      continue;
    }
    for (i += 2; i < lines.size() && lines[i] != "```"; ++i) example.commands += lines[i] + "\n";
    while (i + 1 < lines.size() && TakeMarker(lines[i + 1], "<!-- ", " -->", example)) ++i;
    examples.push_back(example);
  }
  return examples;
}

// The text of an example line as the reader sees it.
std::string WithoutRoffEscapes(const std::string& line, const std::string& where) {
  static const std::vector<std::pair<std::string, std::string>> kEscapes = {
      {"\\-", "-"}, {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\e", "\\"}, {"\\&", ""}, {"\\(ti", "~"},
      {"\\(ha", "^"}, {"\\ ", " "}};
  std::string text;
  for (size_t i = 0; i < line.size();) {
    bool known = false;
    for (const auto& [escape, meaning] : kEscapes) {
      if (line.compare(i, escape.size(), escape) == 0) {
        text += meaning;
        i += escape.size();
        known = true;
        break;
      }
    }
    if (known) continue;
    if (line[i] == '\\') ADD_FAILURE() << where << ": an escape the test does not know in " << line;
    text += line[i++];
  }
  return text;
}

std::vector<Example> ManPageExamples(const std::string& path) {
  std::vector<std::string> lines = LinesOf(path);
  std::vector<Example> examples;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != ".\\\" example") continue;
    Example example;
    size_t start = i + 1;
    while (start < lines.size() && (lines[start] == ".RS 2" || lines[start] == ".RS")) ++start;
    if (start >= lines.size() || lines[start] != ".EX") {
      ADD_FAILURE() << path << ":" << i + 1 << ": an example marker without .EX after it";
      continue;
    }
    example.where = path + ":" + std::to_string(start + 2);
    for (i = start + 1; i < lines.size() && lines[i] != ".EE"; ++i)
      example.commands += WithoutRoffEscapes(lines[i], example.where) + "\n";
    while (i + 1 < lines.size() && (lines[i + 1] == ".RE" || lines[i + 1] == ".PP")) ++i;
    while (i + 1 < lines.size() && TakeMarker(lines[i + 1], ".\\\" ", "", example)) ++i;
    examples.push_back(example);
  }
  return examples;
}

std::string Directory(const std::string& path) { return path.substr(0, path.rfind('/')); }

// kelvaro on the workbench, as the comment at the top says.
void WriteKelvaroOnTheWorkbench(const std::string& path, const std::string& chip) {
  WriteWholeFile(path,
                 "#!/bin/sh\n"
                 "box=--box-port=1 slot=--slot=0\n"
                 "case $1 in 1|2|3) box=--box-port=$1 ;; esac\n"
                 "case $2 in [0-9]|1[0-5]) slot=--slot=$2 ;; esac\n"
                 "exec kelvaro-sim \"$box\" \"$slot\" --chip '" + chip + "' -- \"$@\"\n");
  ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

class DocExamplesTest : public testing::TestWithParam<const char*> {};

TEST_P(DocExamplesTest, RunInOrderWithTheResultsTheyPromise) {
  const std::string path = std::string(KELVARO_SOURCE_DIR) + "/" + GetParam();
  std::vector<Example> examples =
      path.ends_with(".md") ? MarkdownExamples(path) : ManPageExamples(path);
  ASSERT_FALSE(examples.empty()) << path << " has no marked example";

  TempDir work;  // where the examples run, empty at the start
  TempDir bench;  // kelvaro's stand-in, its chip and the examples' output
  TempDir scratch;  // the examples' TMPDIR: what they leave there stays out of /tmp
  WriteKelvaroOnTheWorkbench(bench.File("kelvaro"), bench.File("chip.bin"));
  const std::string path_variable =
      "PATH=" + bench.path() + ":" + Directory(KELVARO_SIM) + ":" + std::getenv("PATH");
  const std::vector<std::string> environment = {"/usr/bin/env", path_variable,
                                                "EXAMPLE_OUT=" + bench.File("out"),
                                                "EXAMPLE_ERR=" + bench.File("err"),
                                                "TMPDIR=" + scratch.path()};

  for (const Example& example : examples) {
    SCOPED_TRACE(example.where + ":\n" + example.commands);
    std::vector<OperatorStep> steps;
    for (const std::string& key : example.answers) steps.push_back({"(W)iederholen ?", key});
    std::vector<std::string> command = environment;
    command.insert(command.end(), {"bash", "-e", "-c", example.commands});
    ProgramRun run = RunWithPipes(command, steps.empty() ? "" : "\n", steps, work.path());
    WriteWholeFile(bench.File("out"), run.output);
    WriteWholeFile(bench.File("err"), run.errors);
    ASSERT_EQ(run.exitCode, 0) << "output:\n" << run.output << "\nerrors:\n" << run.errors;
    for (const std::string& check : example.checks) {
      command = environment;
      command.insert(command.end(), {"bash", "-c", check});
      ProgramRun checked = RunWithPipes(command, "", {}, work.path());
      EXPECT_EQ(checked.exitCode, 0) << "check failed: " << check << "\n"
                                     << checked.output << checked.errors << "\nthe example's output:\n"
                                     << run.output << "\nits errors:\n" << run.errors;
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << "an example left its temporary files";
}

INSTANTIATE_TEST_SUITE_P(Docs, DocExamplesTest,
                         testing::Values("README.md", "man/kelvaro.1", "man/kelvaro-sim.1"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
