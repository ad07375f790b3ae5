/*
 * Writes the usage screen line by line, in the table's order.
 */
#include "front/usage.h"

#include "platform/terminal/console.h"
#include "texts/screen_texts.h"

void ShowUsage() {
  for (std::string_view line : kUsageLines) WriteLine(line);
}
