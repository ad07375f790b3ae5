/*
 * Resolves path strings against the state of the emulated kernel, giving a file's text, a
 * directory's entries, or the result and type that stat reports. Paths are matched as plain text,
 * and the port number cut out of one selects what the kernel is asked. For paths in the table, an
 * error injected in fileErrors comes before the kernel's own answer, though stat heeds only an
 * injected ENOENT.
 */
#include "kernel_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <string_view>

namespace {

// Constants, not strings made at load time: a library loaded before the
// preloaded one may stat a file from its own constructor.
constexpr std::string_view kDevicePrefix = "/dev/parport";
constexpr std::string_view kTablePrefix = "/proc/sys/dev/parport/";
constexpr std::string_view kPortPrefix = "/proc/sys/dev/parport/parport";

// The number N of a path "prefix" N "suffix", or nothing.
std::optional<int> NumberIn(const std::string& path, std::string_view prefix, std::string_view suffix) {
  // The path must be longer than both ends together, so prefix and suffix cannot overlap and at
  // least one character is left for the number.
  if (path.size() <= prefix.size() + suffix.size() || path.compare(0, prefix.size(), prefix) != 0 ||
      path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
    return std::nullopt;
  std::string digits = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  // Two digits at most, which also keeps stoi from overflowing: /dev/parport12 gives 12,
  // /dev/parport123 and /dev/parport1x give nothing.
  if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(digits);
}

// The port whose directory holds the path: parportN/...
std::optional<int> PortDirectoryOf(const std::string& path) {
  if (path.compare(0, kPortPrefix.size(), kPortPrefix) != 0) return std::nullopt;
  // Without a further slash, end is npos and substr keeps the whole path, so the port's directory
  // itself counts too.
  size_t end = path.find('/', kPortPrefix.size());
  return NumberIn(path.substr(0, end), kPortPrefix, "");
}

std::optional<int> InjectedError(const EmulatedKernel& kernel, const std::string& path) {
  auto error = kernel.fileErrors.find(path);
  if (error == kernel.fileErrors.end()) return std::nullopt;
  return error->second;
}

}  // namespace

std::optional<int> DeviceParport(const std::string& path) { return NumberIn(path, kDevicePrefix, ""); }

bool InTable(const std::string& path) {
  // The second comparison accepts the table's directory written without its closing slash.
  return path.compare(0, kTablePrefix.size(), kTablePrefix) == 0 || path + "/" == kTablePrefix;
}

FileText TableFile(EmulatedKernel& kernel, const std::string& path) {
  if (std::optional<int> error = InjectedError(kernel, path)) return {"", *error};
  std::optional<std::string> text;
  if (std::optional<int> parport = NumberIn(path, kPortPrefix, "/base-addr")) {
    text = kernel.BaseAddrText(*parport);
  } else if (std::optional<int> active = NumberIn(path, kPortPrefix, "/devices/active")) {
    text = kernel.ActiveText(*active);
  } else if (auto given = kernel.fileTexts.find(path); given != kernel.fileTexts.end()) {
    // A given text shows only while its directory exists; a path outside any parportN passes
    // nullopt, which asks about the table itself.
    std::optional<int> parport = PortDirectoryOf(path);
    if (kernel.TableDirectoryError(parport) == 0) text = given->second;
  }
  if (!text) return {"", ENOENT};  // the emulated table has these files only
  return {*text, 0};
}

DirectoryEntries TableDirectory(EmulatedKernel& kernel, const std::string& path) {
  std::string name = path;
  // Injected errors and the "/devices" suffix are matched without a closing slash, so one is
  // dropped first.
  if (!name.empty() && name.back() == '/') name.pop_back();
  if (std::optional<int> error = InjectedError(kernel, name)) return {{}, *error};
  std::optional<std::vector<std::string>> entries;
  if (std::optional<int> parport = NumberIn(name, kPortPrefix, "/devices"))
    entries = kernel.DevicesEntries(*parport);
  if (!entries) return {{}, ENOENT};  // the emulated table lists these directories only
  return {*entries, 0};
}

std::optional<int> StatError(EmulatedKernel& kernel, const std::string& path, mode_t& mode) {
  if (std::optional<int> parport = DeviceParport(path)) {
    // The mode is set before the error is known, so it counts only when the result is 0.
    mode = S_IFCHR | 0660;
    return kernel.DeviceNodeError(*parport);
  }
  if (!InTable(path)) return std::nullopt;
  // Other injected errors concern reading: a file given EACCES there can still be found by stat.
  if (InjectedError(kernel, path) == ENOENT) return ENOENT;
  if (path + "/" == kTablePrefix || path == kTablePrefix) {
    mode = S_IFDIR | 0555;
    return kernel.TableDirectoryError(std::nullopt);
  }
  if (std::optional<int> directory = NumberIn(path, kPortPrefix, "")) {
    mode = S_IFDIR | 0555;
    return kernel.TableDirectoryError(directory);
  }
  if (std::optional<int> file = NumberIn(path, kPortPrefix, "/base-addr")) {
    mode = S_IFREG | 0444;
    return kernel.TableDirectoryError(file);
  }
  return ENOENT;
}
