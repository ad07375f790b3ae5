#include "workbench/file_clash.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "workbench/refusal.h"

namespace {

// The file a name stands for: the one it leads to, or, for a name not yet
// there, its directory and its last part.
struct FilePlace {
  dev_t device;
  ino_t inode;
  std::string leaf;
  bool operator==(const FilePlace&) const = default;
};

std::optional<FilePlace> PlaceOf(const std::string& name) {
  struct stat status;
  if (stat(name.c_str(), &status) == 0) {
    if (S_ISCHR(status.st_mode)) return std::nullopt;
    return FilePlace{status.st_dev, status.st_ino, ""};
  }
  // A link that leads nowhere is itself the file in the way.
  if (lstat(name.c_str(), &status) == 0) return FilePlace{status.st_dev, status.st_ino, ""};
  size_t slash = name.rfind('/');
  std::string directory = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
  if (leaf.empty() || stat(directory.c_str(), &status) != 0) return std::nullopt;  // fails by itself later
  return FilePlace{status.st_dev, status.st_ino, leaf};
}

struct NamedFile {
  std::string role;
  std::string name;
};

// A blank check's fourth argument is its first cell.
bool NamesNoFile(const std::string& command) { return !command.empty() && (command[0] == 'p' || command[0] == 'P'); }

}  // namespace

void RefuseSharedFiles(const WorkbenchCommandLine& line) {
  std::vector<NamedFile> files;
  if (!line.options.chipFile.empty()) files.push_back({"--chip", line.options.chipFile});
  if (!line.options.traceFile.empty()) files.push_back({"--trace", line.options.traceFile});
  if (!line.options.vcdFile.empty()) files.push_back({"--vcd", line.options.vcdFile});
  if (line.programArguments.size() >= 4 && !NamesNoFile(line.programArguments[2]))
    files.push_back({"the job's file", line.programArguments[3]});
  std::vector<std::optional<FilePlace>> places;
  for (const NamedFile& file : files) places.push_back(PlaceOf(file.name));
  for (size_t i = 0; i < files.size(); ++i) {
    for (size_t j = i + 1; j < files.size(); ++j) {
      if (!places[i] || places[i] != places[j]) continue;
      RefuseRun(files[i].role + " " + files[i].name + " and " + files[j].role + " " + files[j].name +
                " are the same file");
    }
  }
}
