#pragma once
#include <string_view>

// A refused command line: the German line the screen has always shown, and
// the English note on stderr that says what was refused. In the note each
// "{}" takes a value, in order (see Worded).
struct Refusal {
  std::string_view screen;
  std::string_view note;
};

// A number argument that is no number is refused with its field's German
// line and this note: the field's name, the argument as typed.
inline constexpr std::string_view kNoNumberNote = "{} {} is no number";

inline constexpr Refusal kPortRefusal{"Ungültiger Druckerport.", "{} is none of the printer ports 1, 2 and 3"};
inline constexpr Refusal kPortMissingRefusal{"Druckerport nicht vorhanden.", "no printer port {}{}"};
inline constexpr Refusal kSlotRefusal{"Ungültiger Slot.", "{} is none of the slots 0 to {}"};
inline constexpr Refusal kCommandRefusal{
    "Ungültiger Befehl.", "command {} begins with none of L (read), B (burn), V (verify) and P (blank check)"};
inline constexpr Refusal kFileMissingRefusal{"Datei existiert nicht.", "there is no file {} to {}"};
inline constexpr Refusal kStartRefusal{"Ungültige Startadresse.", kNoNumberNote};
inline constexpr Refusal kTimeRefusal{"Ungültige Brennzeit.", kNoNumberNote};
inline constexpr Refusal kTooFewRefusal{
    "Zu wenig Parameter.", "{} needs a start and a length (arguments {} and {}), and only {} arguments were given"};
inline constexpr Refusal kLengthRefusal{"Ungültige Laenge.", kNoNumberNote};
inline constexpr Refusal kFormatRefusal{"Ungültiges Zielformat", "{} is none of the formats 0 to 5"};
inline constexpr Refusal kTooLargeRefusal{"Das paßt nicht einmal in ein 64KB Eprom!",
                                          "{} from cell {} reach cell {}, past {}, the last of a 64 KB EPROM"};

// kelvaro's own options, before the positional arguments: the option as
// typed, then why.
inline constexpr Refusal kOptionRefusal{"Ungültige Option.", "option \"{}\": {}"};
inline constexpr std::string_view kIntelligentForm = "not --intelligent[=PULSES[,FACTOR]]";
inline constexpr std::string_view kPulsesOutOfRange = "PULSES is no number 1 to {}";
inline constexpr std::string_view kFactorOutOfRange = "FACTOR is no number 0 to {}";
inline constexpr std::string_view kTypeUnknown = "not one of {} (also 27C..., ...A)";
inline constexpr std::string_view kTypeMissing = "needs a type";
inline constexpr std::string_view kReadsOutOfRange = "N is no number {} to {}";
inline constexpr std::string_view kReadsOfBurn =
    "a burn reads each cell once, in its verify: the option is for a read, a verify or a blank check";
// A range or an image past the named chip's last cell.
inline constexpr Refusal kTooLargeForChipRefusal{"Das paßt nicht in dieses Eprom!",
                                                 "{} from cell {} reach cell {}, past {}, the last of a {}"};
// A verify or a blank check that would compare or check no cell.
inline constexpr Refusal kEmptyImageRefusal{"Datei ist leer.", "the image {} is empty: a verify of it compares no cell"};
inline constexpr Refusal kNoCellRefusal{"Ungültige Laenge.", "{}: a blank check of that checks no cell"};
