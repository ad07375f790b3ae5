/*
 * Opens the workbench's own files in two ways, to keep or afresh, both through OpenOwnFile. It
 * looks at the name first and then creates or opens by what that look found, so the checks and the
 * opening concern the same file. A failure ends in Refuse, which does not return; a caller
 * therefore gets an open descriptor, and it is the caller's to close.
 */
#include "workbench/own_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/found_file.h"
#include "platform/files/found_opening.h"
#include "workbench/refusal.h"

namespace {

enum class Kinds { RegularOnly, Any };
enum class Contents { Kept, Emptied };

[[noreturn]] void Refuse(const std::string& option, const std::string& name, const std::string& reason) {
  RefuseRun(option + " " + name + ": " + reason);
}

int CreateOwnFile(const std::string& option, const std::string& name, const FoundFile& found, int access) {
  if (!found.directory.Held()) Refuse(option, name, std::strerror(found.directoryError));
  int descriptor = CreateInFoundDirectory(name, found, access);
  if (descriptor >= 0) return descriptor;
  // The look found nothing at this name, so whatever is there now appeared after it.
  if (errno == EEXIST) Refuse(option, name, "a file or a symbolic link of that name came in the way");
  Refuse(option, name, std::strerror(errno));
}

int OpenOwnFile(const std::string& option, const std::string& name, int access, Kinds kinds,
                Contents contents) {
  FoundFile found = FindFileItself(name);
  if (found.symbolicLink) Refuse(option, name, "a symbolic link, and kelvaro-sim follows none to its own files");
  if (!found.exists) return CreateOwnFile(option, name, found, access);
  if (kinds == Kinds::RegularOnly && !found.regular) Refuse(option, name, "not a regular file");
  int descriptor = OpenFoundFile(found, access, FifoOpen::Fails);
  if (descriptor < 0 && errno == ENXIO && found.fifo) Refuse(option, name, "a FIFO that nobody reads");
  if (descriptor < 0) Refuse(option, name, std::strerror(errno));
  // Emptied only once it is open, and only if regular: ftruncate fails on a FIFO.
  if (contents == Contents::Emptied && found.regular && ftruncate(descriptor, 0) != 0) {
    // Saved first, since close may change errno.
    int error = errno;
    close(descriptor);
    Refuse(option, name, std::strerror(error));
  }
  return descriptor;
}

}  // namespace

int OpenOwnFileToKeep(const std::string& option, const std::string& name) {
  return OpenOwnFile(option, name, O_RDWR, Kinds::RegularOnly, Contents::Kept);
}

int OpenOwnFileAfresh(const std::string& option, const std::string& name) {
  return OpenOwnFile(option, name, O_WRONLY, Kinds::Any, Contents::Emptied);
}
