# Writes SOURCE to TARGET with DATE and VERSION in the .TH line, where man
# shows them in the page's footer; the source leaves the date empty.
file(READ ${SOURCE} text)
string(REGEX REPLACE "\n\\.TH ([^ ]+) 1 \"\" kelvaro " "\n.TH \\1 1 ${DATE} \"kelvaro ${VERSION}\" " stamped "${text}")
if(stamped STREQUAL text)
  message(FATAL_ERROR "${SOURCE}: no .TH line with an empty date and the program's name to stamp")
endif()
file(WRITE ${TARGET} "${stamped}")
