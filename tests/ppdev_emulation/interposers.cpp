// The C library's entry points that reach the printer ports, taken over when
// this library is preloaded: open of /dev/parportN and of the
// /proc/sys/dev/parport table, the listing of a port's devices/ there, the
// ppdev ioctls, close, ioperm. Everything else goes on to the C library.
#undef _FORTIFY_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "emulated_kernel.h"
#include "kernel_files.h"
#include "pulse_log.h"
#include "scenario.h"
#include "workbench_host.h"

// The unmangled name and the default visibility let the dynamic linker bind a program's calls to
// the functions here.
#define EXPORTED extern "C" __attribute__((visibility("default")))

namespace {

// Finds the next definition of the name after this library, normally the C library's. Calling the
// name directly would lead back to the function defined here.
template <typename Function>
Function Next(const char* name) {
  static_assert(sizeof(Function) == sizeof(void*));
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using OpenFunction = int (*)(const char*, int, ...);
using OpenatFunction = int (*)(int, const char*, int, ...);
using FopenFunction = FILE* (*)(const char*, const char*);
using IoctlFunction = int (*)(int, unsigned long, ...);
using CloseFunction = int (*)(int);
using StatFunction = int (*)(const char*, struct stat*);
using Stat64Function = int (*)(const char*, struct stat64*);
using OpendirFunction = DIR* (*)(const char*);
using ReaddirFunction = dirent* (*)(DIR*);
using Readdir64Function = dirent64* (*)(DIR*);
using ClosedirFunction = int (*)(DIR*);

// A log's file, added to; the run cannot go on without it.
int OpenForAppending(const std::string& file) {
  static OpenFunction open = Next<OpenFunction>("open");
  int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    std::perror(("ppdev emulation: " + file).c_str());
    std::_Exit(121);
  }
  return descriptor;
}

struct Emulation {
  Scenario scenario = ScenarioFromEnvironment();
  RequestLog log;
  PulseLog pulses;
  WorkbenchHost host{scenario.workbenchOptions};
  EmulatedKernel kernel{host, OpenLog(scenario, log)};
  Emulation() {
    SetUpScenario(scenario, kernel);
    if (!scenario.pulseFile.empty()) {
      pulses.Open(OpenForAppending(scenario.pulseFile));
      host.LogPulses(pulses);
    }
  }

  static RequestLog& OpenLog(const Scenario& scenario, RequestLog& log) {
    if (!scenario.logFile.empty()) log.Open(OpenForAppending(scenario.logFile));
    return log;
  }
};

// Made at the first open of one of its files and kept to the end, so that the
// last close still finds it.
Emulation* made = nullptr;

EmulatedKernel& Kernel() {
  // The pointer is set only after construction has finished, so an ioctl or close made meanwhile
  // finds no emulation and goes to the C library.
  if (made == nullptr) made = new Emulation;
  return made->kernel;
}

// A descriptor can be a device only once the emulation is made.
bool IsDevice(int descriptor) { return made != nullptr && made->kernel.IsDevice(descriptor); }

// Turns a kernel-style error number into the C library's convention, errno and -1, in one return.
int Failed(int error) {
  errno = error;
  return -1;
}

// A table file as the kernel makes it: a fresh file with the text.
int OpenTableFile(const std::string& path) {
  FileText file = TableFile(Kernel(), path);
  if (file.error != 0) return Failed(file.error);
  int descriptor = memfd_create("parport-table", MFD_CLOEXEC);
  if (descriptor < 0) return -1;
  if (write(descriptor, file.text.data(), file.text.size()) != static_cast<ssize_t>(file.text.size()) ||
      lseek(descriptor, 0, SEEK_SET) != 0) {
    Next<CloseFunction>("close")(descriptor);
    return Failed(EIO);
  }
  return descriptor;
}

int OpenDevice(int parport, int flags) {
  static OpenFunction open = Next<OpenFunction>("open");
  // A descriptor of its own, so that nothing else gets its number.
  int descriptor = open("/dev/null", flags & (O_ACCMODE | O_CLOEXEC | O_NONBLOCK));
  if (descriptor < 0) return -1;
  int error = Kernel().OpenDevice(parport, descriptor);
  if (error != 0) {
    // Closed before errno is set, since a close may change errno. The C library's close is enough
    // here, as the kernel recorded no device.
    Next<CloseFunction>("close")(descriptor);
    return Failed(error);
  }
  return descriptor;
}

// The emulation's answer for the path, or nothing when it is not one of its own.
std::optional<int> OpenEmulated(const char* path, int flags) {
  if (path == nullptr) return std::nullopt;
  std::string name = path;
  if (std::optional<int> parport = DeviceParport(name)) return OpenDevice(*parport, flags);
  if (InTable(name)) return OpenTableFile(name);
  return std::nullopt;
}

// What stat shows of the emulation's files: 0 or -1, the type in the mode;
// nothing for a path not its own.
std::optional<int> StatEmulated(const char* path, mode_t& mode) {
  if (path == nullptr || (!DeviceParport(path) && !InTable(path))) return std::nullopt;
  std::optional<int> error = StatError(Kernel(), path, mode);
  if (!error) return std::nullopt;
  return *error == 0 ? 0 : Failed(*error);
}

// Serves both stat and stat64, whose structures differ in type. It relies on being a template:
// Guarded is declared further down and is found only when the call is instantiated.
template <typename Status>
std::optional<int> StatInto(const char* path, Status* status) {
  mode_t mode = 0;
  std::optional<int> result = Guarded([&] { return StatEmulated(path, mode); });
  // The caller's structure is written only on success: cleared first, then given type, permissions
  // and one link. Size and times therefore read as 0.
  if (result && *result == 0) {
    *status = Status{};
    status->st_mode = mode;
    status->st_nlink = 1;
  }
  return result;
}

// Ends the whole process at once, without exit handlers or destructors, so the program under test
// cannot carry on with a half-working emulation.
[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "ppdev emulation: %s\n", what);
  std::_Exit(121);
}

// Keeps exceptions inside the library. The callers are C entry points, some of them noexcept, and
// an exception leaving those would end the program without the message.
template <typename Call>
auto Guarded(Call call) {
  try {
    return call();
  } catch (const std::exception& failure) {
    Broken(failure.what());
  } catch (...) {
    Broken("the workbench ended the run");
  }
}

mode_t ModeArgument(int flags, va_list arguments) {
  // O_TMPFILE consists of several bits, one of them shared with O_DIRECTORY, so the whole pattern
  // is compared.
  bool takesMode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  // The mode is fetched only when the flags promise one; reading an argument that was not passed
  // is undefined.
  return takesMode ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

int OpenPath(const char* name, const char* path, int flags, mode_t mode) {
  if (std::optional<int> emulated = Guarded([&] { return OpenEmulated(path, flags); }))
    return *emulated;
  return Next<OpenFunction>(name)(path, flags, mode);
}

int OpenPathAt(const char* name, int directory, const char* path, int flags, mode_t mode) {
  // Only an absolute path can be matched as text, and openat ignores the directory for it. A
  // relative path goes on to the C library.
  if (path != nullptr && path[0] == '/') {
    if (std::optional<int> emulated = Guarded([&] { return OpenEmulated(path, flags); }))
      return *emulated;
  }
  return Next<OpenatFunction>(name)(directory, path, flags, mode);
}

FILE* OpenStream(const char* name, const char* path, const char* mode) {
  std::optional<int> emulated = Guarded([&] { return OpenEmulated(path, O_RDONLY | O_CLOEXEC); });
  if (!emulated) return Next<FopenFunction>(name)(path, mode);
  // The emulation's refusal is final and errno is already set; trying the real file now would
  // bypass the scenario.
  if (*emulated < 0) return nullptr;
  FILE* stream = fdopen(*emulated, mode);
  // This is the close defined below, so a device that was just opened is also closed in the
  // emulated kernel.
  if (stream == nullptr) close(*emulated);
  return stream;
}

// A port's devices/ of the emulated table, as opendir gives it: its entries,
// then the end. Told apart from the C library's directories by its address.
struct EmulatedDirectory {
  std::vector<std::string> names;
  size_t next = 0;
  dirent entry{};
  dirent64 entry64{};
};

std::set<void*>& EmulatedDirectories() {
  static std::set<void*>* made = new std::set<void*>;  // kept to the end, as the emulation is
  return *made;
}

EmulatedDirectory* Emulated(DIR* directory) {
  return EmulatedDirectories().count(directory) != 0 ? reinterpret_cast<EmulatedDirectory*>(directory)
                                                     : nullptr;
}

// The emulation's answer for the path, or nothing when it is not its own.
std::optional<DIR*> OpenEmulatedDirectory(const char* path) {
  if (path == nullptr || !InTable(path)) return std::nullopt;
  DirectoryEntries entries = TableDirectory(Kernel(), path);
  if (entries.error != 0) {
    errno = entries.error;
    return nullptr;
  }
  auto* directory = new EmulatedDirectory;
  directory->names = {".", ".."};
  directory->names.insert(directory->names.end(), entries.names.begin(), entries.names.end());
  EmulatedDirectories().insert(directory);
  return reinterpret_cast<DIR*>(directory);
}

// The next entry, in the C library's record: active is a file, a device a
// directory.
template <typename Entry>
Entry* NextEntry(EmulatedDirectory& directory, Entry& entry) {
  if (directory.next >= directory.names.size()) return nullptr;
  const std::string& name = directory.names[directory.next++];
  entry = Entry{};
  entry.d_ino = directory.next;
  entry.d_reclen = sizeof entry;
  entry.d_type = name == "active" ? DT_REG : DT_DIR;
  std::strncpy(entry.d_name, name.c_str(), sizeof entry.d_name - 1);
  return &entry;
}

}  // namespace

EXPORTED DIR* opendir(const char* path) {
  if (std::optional<DIR*> emulated = Guarded([&] { return OpenEmulatedDirectory(path); })) return *emulated;
  return Next<OpendirFunction>("opendir")(path);
}

EXPORTED dirent* readdir(DIR* directory) {
  if (EmulatedDirectory* emulated = Emulated(directory)) return NextEntry(*emulated, emulated->entry);
  return Next<ReaddirFunction>("readdir")(directory);
}

EXPORTED dirent64* readdir64(DIR* directory) {
  if (EmulatedDirectory* emulated = Emulated(directory)) return NextEntry(*emulated, emulated->entry64);
  return Next<Readdir64Function>("readdir64")(directory);
}

EXPORTED int closedir(DIR* directory) {
  if (EmulatedDirectory* emulated = Emulated(directory)) {
    EmulatedDirectories().erase(directory);
    delete emulated;
    return 0;
  }
  return Next<ClosedirFunction>("closedir")(directory);
}

EXPORTED int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  return OpenPath("open", path, flags, mode);
}

// The entry point that fortified programs call for an open without a mode.
EXPORTED int __open_2(const char* path, int flags) { return OpenPath("open", path, flags, 0); }

EXPORTED int openat(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeArgument(flags, arguments);
  va_end(arguments);
  return OpenPathAt("openat", directory, path, flags, mode);
}

EXPORTED FILE* fopen(const char* path, const char* mode) { return OpenStream("fopen", path, mode); }

// With 64-bit file offsets throughout, the C library's "64" names are the
// same calls.
static_assert(sizeof(off_t) == 8);
EXPORTED int open64(const char*, int, ...) __attribute__((alias("open")));
EXPORTED int __open64_2(const char*, int) __attribute__((alias("__open_2")));
EXPORTED int openat64(int, const char*, int, ...) __attribute__((alias("openat")));
EXPORTED FILE* fopen64(const char*, const char*) __attribute__((alias("fopen")));

EXPORTED int ioctl(int descriptor, unsigned long request, ...) noexcept {
  va_list arguments;
  va_start(arguments, request);
  // A single pointer-sized argument is taken whatever the request, and is passed on unchanged when
  // the descriptor is no device.
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  static IoctlFunction next = Next<IoctlFunction>("ioctl");
  if (!IsDevice(descriptor)) return next(descriptor, request, argument);
  int error = Guarded([&] { return Kernel().Ioctl(descriptor, request, argument); });
  return error == 0 ? 0 : Failed(error);
}

// The kernel forgets the device before the descriptor is really closed. The other way round,
// another thread could be given the same number in between, and its new device would be erased.
EXPORTED int close(int descriptor) {
  static CloseFunction next = Next<CloseFunction>("close");
  if (IsDevice(descriptor)) {
    Guarded([&] {
      Kernel().CloseDevice(descriptor);
      return 0;
    });
  }
  return next(descriptor);
}

EXPORTED int stat(const char* path, struct stat* status) noexcept {
  if (std::optional<int> emulated = StatInto(path, status)) return *emulated;
  return Next<StatFunction>("stat")(path, status);
}

EXPORTED int stat64(const char* path, struct stat64* status) noexcept {
  if (std::optional<int> emulated = StatInto(path, status)) return *emulated;
  return Next<Stat64Function>("stat64")(path, status);
}

// Has no way on to the C library: the answer is the emulated kernel's alone, and asking creates
// the emulation if no open has done so yet.
EXPORTED int ioperm(unsigned long from, unsigned long count, int on) noexcept {
  int error = Guarded([&] { return Kernel().Ioperm(from, count, on != 0); });
  return error == 0 ? 0 : Failed(error);
}
