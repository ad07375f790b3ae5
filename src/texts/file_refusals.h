#pragma once
#include <string_view>

#include "texts/refusals.h"

// A hex file refused for what it shows, before any cell is touched: the
// German line above the file's line (which follows on a line of its own),
// and the note on what is wrong, with the file's name and the line's number.
inline constexpr std::string_view kChecksumFailureLine = "CRC-Summe falsch in:";

inline constexpr Refusal kChecksumFault{kChecksumFailureLine, "{} line {}: its checksum is wrong"};
inline constexpr Refusal kCutLineFault{kChecksumFailureLine,
                                       "{} line {}: it ends before the fields and checksum its count calls for"};
// The line's number, then the characters read of a line.
inline constexpr Refusal kTooLongFault{
    kChecksumFailureLine,
    "{} line {}: it is longer than the {} characters read of a line, and its record does not end within them "
    "(srec_cat -Output_Block_Size=120 writes records that fit)"};
inline constexpr Refusal kNoHexDigitFault{"Ungültiges Zeichen in:",
                                          "{} line {}: a field of it holds a character that is no hex digit"};
inline constexpr Refusal kIntelTypeFault{"Ungültiger Satztyp in:",
                                         "{} line {}: its record type is none of the Intel types 00 to 05"};
inline constexpr Refusal kIntelBaseFault{
    kIntelTypeFault.screen, "{} line {}: its base address record (type 02 or 04) holds other than the two bytes of a base"};
inline constexpr Refusal kPastLastCellFault{"Adresse über FFFFh in:",
                                            "{} line {}: its cells pass FFFFh, the last cell of a 64 KB EPROM"};
// With the chip's type named: the line's cells, then the chip's last cell
// and its type.
inline constexpr Refusal kPastChipFault{kTooLargeForChipRefusal.screen,
                                        "{} line {}: its cells pass {}, the last cell of a {}"};
inline constexpr Refusal kUnknownLineFault{
    "Unbekannte Zeile in:",
    "{} line {}: it is a record of none of the five formats, between the file's first record and its end"};

// A file without a single data byte: the German line alone, and the note
// with the file's name.
inline constexpr std::string_view kNoDataLine = "Keine Daten in der Datei.";

inline constexpr Refusal kNoRecordFault{
    kNoDataLine, "{} holds no record of the five formats (Intel, Elektor, Motorola, MOS Technology, Tektronix)"};
inline constexpr Refusal kExtendedTektronixFault{
    kNoDataLine,
    "{} holds extended Tektronix records (%), which kelvaro does not read (objcopy -O ihex or -O srec writes "
    "records it reads)"};
inline constexpr Refusal kNoCellFault{kNoDataLine, "{} holds no data: none of its records names a cell"};

// A burn's or verify's file that its name takes for a binary image, whose
// first line is a record of a format ("Motorola records"); for a regular
// file the advice follows, with the link's target and name quoted for the
// shell.
inline constexpr Refusal kRecordsInImageRefusal{
    "Hex-Datei, deren Name nicht auf .HEX endet.",
    "{} holds {} (its first line is one), and a name that does not end in .HEX makes it a binary image: "
    "a burn or a verify reads records from a file whose name ends in .HEX{}"};
inline constexpr std::string_view kHexLinkAdvice = ", such as a link to it (ln -s {} {})";
