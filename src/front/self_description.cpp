/*
 * Answers --help and --version with plain text on the console and reports whether it did, so that
 * the caller can end the run before the screen is cleared. The help is a fixed text into which the
 * paragraph on --type and --reads is inserted at run time, because the list of chip types is built
 * from their table.
 */
#include "front/self_description.h"

#include <string>

#include "hardware/chip_types.h"
#include "platform/run/arguments.h"
#include "platform/terminal/console.h"

namespace {

// The chip types' line comes from their table; the completion reads it.
std::string TypeOption() {
  return "  --type T  " + ChipTypeNames(" or ") +
         "; before PORT: the chip\n"
         "          (27C256 and 2764A alike): L and P may leave out START and LENGTH;\n"
         "          nothing past its last cell is done\n"
    "  --reads=N  before PORT: a read, verify or blank check reads each cell N\n"
    "          times (1 to 9); cells that read differently are named (exit 203)\n";
}

// AnsweredAlone finds its insertion point by the words "A burn or a verify" at the start of a
// line. Reword that line only together with the search, or find gives npos and insert throws.
constexpr const char* kHelp =
    "Usage: kelvaro PORT SLOT B FILE [START] [TIME]          burn a binary image\n"
    "       kelvaro PORT SLOT B FILE.HEX [TIME]              burn a hex record file\n"
    "       kelvaro PORT SLOT L FILE START LENGTH [FORMAT]   read the EPROM into FILE\n"
    "       kelvaro PORT SLOT V FILE [START]                 verify: EPROM = FILE?\n"
    "       kelvaro PORT SLOT P START LENGTH                 blank check: all FFh?\n"
    "\n"
    "  PORT    the printer port, 1 to 3 (the kernel's parport0 to parport2)\n"
    "  SLOT    the programmer card's slot in the interface box, 0 to 15\n"
    "  START   the first cell; LENGTH the number of cells (decimal, or hex after $)\n"
    "  TIME    the programming pulse per cell in ms, 0 to 255; default 50\n"
    "  FORMAT  0 binary, 1 Intel, 2 Elektor, 3 Motorola, 4 MOS Technology,\n"
    "          5 Tektronix; default Intel for a name ending in .HEX, else binary\n"
    "\n"
    "  --intelligent[=PULSES[,FACTOR]]  before PORT: a burn reads the chip first,\n"
    "          refuses one that is not erased (exit 201), then gives each cell that\n"
    "          lacks its byte pulses of TIME (default 1) until it holds, at most\n"
    "          PULSES (25), then one of FACTOR (3) times their sum\n"
    "\n"
    "A burn or a verify takes a hex file when its name ends in .HEX. A verify or\n"
    "blank check writes no cell; one that finds a cell differing exits with 200.\n"

    "The dialogue is German; with fewer than four arguments the usage screen is\n"
    "shown. See kelvaro(1).\n";

}  // namespace

bool AnsweredAlone() {
  // With a second word beside it, --help is no longer answered here and goes through the ordinary
  // command line.
  if (ArgumentCount() != 1) return false;
  const std::string& word = Argument(1);
  if (word == "--help") {
    std::string help = kHelp;
    // The match begins at the newline that forms the blank line, so the inserted lines follow the
    // --intelligent paragraph directly and the blank line still comes after them.
    help.insert(help.find("\nA burn or a verify"), TypeOption());
    WriteText(help);
  } else if (word == "--version") {
    // KELVARO_VERSION has to be a string literal, as it is joined to its neighbours at compile
    // time.
    WriteText("kelvaro " KELVARO_VERSION "\n");
  } else {
    return false;
  }
  return true;
}
