// A job that read nothing but FFh asks the card whether it answers: an
// erased chip and a bus with nothing behind it read alike.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bench_job_fixture.h"
#include "sim_run.h"
#include "texts/exit_codes.h"

namespace {

// The bus registers read in a trace: the number latched while the control
// register holds 14h, read once the low half is asked for with 1Ah.
std::vector<int> BusReads(const std::string& trace) {
  std::istringstream lines(trace);
  std::vector<int> reads;
  int data = -1, latched = -1;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string time, direction, address, value;
    words >> time >> direction >> address >> value;
    if (direction != "out") continue;
    int byte = std::stoi(value, nullptr, 16);
    bool control = address == "037A" || address == "027A" || address == "03BE";
    if (address == "0378" || address == "0278" || address == "03BC") data = byte;
    if (control && byte == 0x14) latched = data;
    if (control && byte == 0x1A) reads.push_back(latched);
  }
  return reads;
}

// Port B of a card, on any port and in any slot: only the question to the
// card reads it.
bool CardAsked(const std::string& trace) {
  for (int reg : BusReads(trace))
    if ((reg & 0x0F) == 0x01) return true;
  return false;
}

class CardAnswerTest : public BenchJobTest {
 protected:
  CardAnswerTest() { WriteWholeFile(chip, std::string(65536, '\xff')); }
  std::string image = dir.File("image.bin");
};

TEST_F(CardAnswerTest, NoCardAnsweringIsToldFromAnErasedChip) {
  WriteWholeFile(image, std::string(16, '\xff'));
  const std::string noCard = " read FFh, as the bus reads with nothing behind it, and no card answers in slot ";
  const std::string check = " (check the cable, the box's power, the port and the slot)";
  const struct {
    std::vector<std::string> options;
    std::vector<std::string> job;
    std::string row;
    std::string verdict;
  } cases[] = {
      {{"--no-box"}, {"1", "0", "L", "@a.bin", "0", "16"}, "Lese Speicherzelle 15, keine Karte antwortet.",
       "kelvaro: read found no card: 16 cells" + noCard + "0 on port 1" + check + "; " + dir.File("a.bin") +
           " holds only FFh"},
      {{"--no-card"}, {"1", "0", "V", "@image.bin"}, "Vergleiche Speicherzelle 15, keine Karte antwortet.",
       "kelvaro: verify found no card: 16 cells" + noCard + "0 on port 1" + check},
      {{"--box-port", "2"}, {"1", "3", "P", "0", "16"}, "Prüfe Speicherzelle 15, keine Karte antwortet.",
       "kelvaro: blank check found no card: 16 cells" + noCard + "3 on port 1" + check},
      {{}, {"2", "0", "P", "$10", "1"}, "Prüfe Speicherzelle 16, keine Karte antwortet.",
       "kelvaro: blank check found no card: 1 cell" + noCard + "0 on port 2" + check},
      {{}, {"1", "0", "P", "0", "16"}, "Prüfe Speicherzelle 15, fertig.",
       "kelvaro: blank check complete: all 16 cells erased; every cell read FFh, and the card in slot 0 "
       "answers: the chip reads erased"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verdict);
    ProgramRun run = Run(c.job, "\n", {}, c.options);
    bool answered = c.row.ends_with("fertig.");
    EXPECT_EQ(run.exitCode, answered ? 0 : kExitNoCardAnswers) << run.output;
    EXPECT_EQ(JobRow(run, c.row.substr(0, c.row.find(' '))), c.row);
    EXPECT_EQ(run.errors, c.verdict + "\n");
    EXPECT_TRUE(CardAsked(ReadWholeFile(trace)));
  }
}

// A job that read any other byte runs its sequence as ever.
TEST_F(CardAnswerTest, AJobThatReadAnyOtherByteDoesNotAsk) {
  std::string cells(65536, '\xff');
  cells[7] = '\x7f';
  WriteWholeFile(chip, cells);
  WriteWholeFile(image, std::string(16, '\xff'));
  for (const std::vector<std::string>& job : std::vector<std::vector<std::string>>{
           {"1", "0", "L", "@a.bin", "0", "16"}, {"1", "0", "V", "@image.bin"}, {"1", "0", "P", "0", "16"}}) {
    SCOPED_TRACE(job[2]);
    Run(job);
    EXPECT_FALSE(CardAsked(ReadWholeFile(trace)));
  }
}

}  // namespace
