#include "front/usage.h"

#include "platform/terminal/console.h"

namespace {

constexpr const char* kUsage[] = {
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

}  // namespace

void ShowUsage() {
  for (const char* line : kUsage) WriteLine(line);
}
