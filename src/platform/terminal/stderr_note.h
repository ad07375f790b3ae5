#pragma once
#include <string>
#include <string_view>

// Where the notes go: descriptor 2 in the programs, a capture in the tests.
class StderrBackend {
 public:
  virtual ~StderrBackend() = default;
  // Writes the bytes as they are; what it cannot write is lost, as a note is
  // no part of the job.
  virtual void Write(std::string_view bytes) = 0;
  virtual bool IsTerminal() = 0;
};

// The process's descriptor 2.
class DescriptorStderr : public StderrBackend {
 public:
  void Write(std::string_view bytes) override;
  bool IsTerminal() override;
};

// The notes go to the backend from now on; until the first call, to
// descriptor 2. Gives the backend they went to before.
StderrBackend& StderrInit(StderrBackend& backend);

// One line on stderr for the operator during the run, beside the screen:
// what the program waits for or does. What the console holds goes out first,
// so that on a terminal the line stands below it and no later clear covers
// it. File names and the like in it come from outside: the line is shown as
// Visible makes it, control characters as ^X and C1 controls as <9D>.
void WriteNote(const std::string& text);
// The same line for another program of the suite: "PROGRAM: TEXT".
void WriteNoteOf(std::string_view program, const std::string& text);

// A line that explains how the run ends (why it was refused, what the job
// did): held until the console's last output is out.
void HoldNote(const std::string& text);

// At the run's end, once the console is closed: a runtime error's reason (if
// any), then the held lines in the order they came; none is held after it.
// When the console's last row was left unended, a terminal gets them on the
// next row.
void WriteEndNotes(const std::string& reason, bool rowUnended);
