# Writes SOURCE to TARGET with VERSION beside the program's name in the .TH
# line, where man shows it in the page's footer.
file(READ ${SOURCE} text)
string(REGEX REPLACE "\n(\\.TH [^ ]+ 1 [^ ]+) kelvaro " "\n\\1 \"kelvaro ${VERSION}\" " stamped "${text}")
if(stamped STREQUAL text)
  message(FATAL_ERROR "${SOURCE}: no .TH line with the program's name to stamp")
endif()
file(WRITE ${TARGET} "${stamped}")
