#pragma once
#include <string_view>

#include "texts/display_width.h"

// The operator's German screen texts, byte for byte as the program has
// always written them.

// A job's opening text and the column behind it where the cell's number
// goes (columns count from 1).
struct ProgressText {
  std::string_view text;
  int column;
};

constexpr ProgressText ProgressAfter(std::string_view text) { return {text, DisplayWidth(text) + 1}; }

inline constexpr ProgressText kReadProgress = ProgressAfter("Lese Speicherzelle ");
inline constexpr ProgressText kBurnProgress = ProgressAfter("Brenne Speicherzelle ");
inline constexpr ProgressText kVerifyProgress = ProgressAfter("Vergleiche Speicherzelle ");
inline constexpr ProgressText kBlankCheckProgress = ProgressAfter("Prüfe Speicherzelle ");

// Behind the last cell's number.
inline constexpr std::string_view kJobDone = ", fertig.";
inline constexpr std::string_view kJobAborted = ", abgebrochen";
// Behind the last cell an intelligent burn read first, when the chip
// cannot take the file.
inline constexpr std::string_view kChipNotErased = ", nicht gelöscht.";
// A row over cells that are not as they should be, or that read
// differently in repeated reads: the count of cells, then what they are;
// a job's that read only FFh where no card answers. Each "{}" takes a value
// (see Worded).
inline constexpr std::string_view kOneCellCount = "{} Zelle";
inline constexpr std::string_view kCellsCount = "{} Zellen";
inline constexpr std::string_view kRowDiffering = ", {} verschieden.";
inline constexpr std::string_view kRowNotErased = ", {} nicht leer.";
inline constexpr std::string_view kRowUnstable = ", {} instabil.";
inline constexpr std::string_view kRowDifferingUnstable = ", {} verschieden, {} instabil.";
inline constexpr std::string_view kRowNotErasedUnstable = ", {} nicht leer, {} instabil.";
inline constexpr std::string_view kJobFoundNoCard = ", keine Karte antwortet.";
inline constexpr std::string_view kBurnErrorPrompt = " Fehler. (A)bbrechen, (F)ortsetzen, (W)iederholen ?";

// Before a job: the card is selected, the operator readies it.
inline constexpr std::string_view kPreparationLines[] = {
    "- Stellen Sie die Codierschalter gemäß dem gewünschten Eprom ein.",
    "- Setzen Sie das Eprom ein.",
    "- Legen Sie die Programmierspannung Vpp an.",
};
inline constexpr std::string_view kEnterWaitLine = "Wenn es losgehen kann, drücken Sie bitte Enter.";

inline constexpr std::string_view kOverwriteQuestion = "Datei existiert schon. Überschreiben? (j/n) ";

// With fewer than four arguments.
inline constexpr std::string_view kUsageLines[] = {
    "KELVARO",
    "Schreibt und liest Binärdateien und Hex Dateien",
    "",
    "Binärfiles brennen:",
    "KELVARO Port Slot B Dateiname [Start] [Zeit]",
    "",
    "Hex-Files brennen:",
    "KELVARO Port Slot B Dateiname [Zeit]",
    "",
    "Eprom lesen:",
    "KELVARO Port Slot L Dateiname Start Laenge [Format]",
    "",
    "Eprom mit Datei vergleichen:",
    "KELVARO Port Slot V Dateiname [Start]",
    "",
    "Eprom auf leer prüfen:",
    "KELVARO Port Slot P Start Laenge",
    "",
    "Port       ist der Druckerport 1, 2 oder 3",
    "Slot       ist der Steckplatz des Benners im Interface 0-15",
    "Start      ist die Startposition im Eprom (dezimal)",
    "Länge      ist die Länge der zu lesenden Daten (dezimal)",
    "Zeit       ist Brennzeit des Eproms, wenn nicht angegeben 50ms",
    "Format     ist das gewünschte Zielformat, Standart ist Binär",
    "           bzw Intel, wenn der Dateiname mit \".HEX\" endet.",
    "",
    "Formate:     0 Binär       3 Motorola",
    "             1 Intel       4 Mos Technology",
    "             2 Elektor     5 Tektronix",
};
