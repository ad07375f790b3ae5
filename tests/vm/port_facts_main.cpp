// What the kernel's ppdev and parport_pc show a program, one fact a line, so
// that the lines from Debian's kernel in the virtual machine can be held
// against those from the ppdev stand-in:
//   vm-port-facts PARPORT
#include <dirent.h>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Takes the return value of a system call and must run before another call can change errno.
// Anything but 0 counts as a failure and gives the error's symbolic name, such as EBUSY, or its
// number where the C library knows no name.
std::string Result(int result) {
  if (result == 0) return "ok";
  const char* name = strerrorname_np(errno);
  return name != nullptr ? name : std::to_string(errno);
}

std::string Hex(unsigned char byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

void Fact(const std::string& what, const std::string& value) {
  std::printf("%s: %s\n", what.c_str(), value.c_str());
}

// The one byte is input to the writing requests and output of the reading ones. A write that
// succeeds therefore reports the byte it sent, 0B for PPWCONTROL 0B, and only a read tells what
// the port made of it.
std::string ByteRequest(int device, unsigned long request, unsigned char byte = 0) {
  int result = ioctl(device, request, &byte);
  return result == 0 ? Hex(byte) : Result(result);
}

// A file of the port's /proc table, its text with tabs and line ends shown.
std::string TableText(const std::string& path) {
  int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // The -1 makes Result name the error open left in errno, so an entry that cannot be opened still
  // gives a line to compare.
  if (file < 0) return Result(-1);
  std::string text;
  char buffer[256];
  // One read may return only part of the text, so it goes on until the end of the file or an
  // error.
  for (ssize_t got; (got = read(file, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  close(file);
  std::string shown;
  for (char c : text) shown += c == '\t' ? std::string("\\t") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return shown;
}

// The entries of the port's devices/, sorted, one blank between.
std::string Entries(const std::string& path) {
  DIR* directory = opendir(path.c_str());
  if (directory == nullptr) return Result(-1);
  std::vector<std::string> names;
  while (const dirent* entry = readdir(directory)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(directory);
  // readdir promises no order; without sorting, two equal listings could differ.
  std::sort(names.begin(), names.end());
  std::string listed;
  for (const std::string& name : names) listed += (listed.empty() ? "" : " ") + name;
  return listed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: vm-port-facts PARPORT\n", stderr);
    return 2;
  }
  std::string parport = argv[1];
  std::string table = "/proc/sys/dev/parport/parport" + parport + "/";
  for (const char* entry : {"base-addr", "irq", "dma", "modes", "devices/active"})
    Fact(entry, TableText(table + entry));
  Fact("devices", Entries(table + "devices"));

  std::string path = "/dev/parport" + parport;
  int device = open(path.c_str(), O_RDWR | O_CLOEXEC);
  // A good descriptor is a positive number, which Result would take for a failure, so success is
  // passed as 0.
  Fact("open", Result(device < 0 ? -1 : 0));
  if (device < 0) return 1;
  // These three requests stand before PPCLAIM so that they show the answers to a descriptor that
  // does not hold the port.
  Fact("PPRSTATUS unclaimed", ByteRequest(device, PPRSTATUS));
  Fact("PPWDATA unclaimed", ByteRequest(device, PPWDATA));
  Fact("PPRELEASE unclaimed", Result(ioctl(device, PPRELEASE)));
  Fact("PPCLAIM", Result(ioctl(device, PPCLAIM)));
  Fact("devices/active claimed", TableText(table + "devices/active"));
  Fact("devices claimed", Entries(table + "devices"));
  // This claim comes while the port is already held, and PPEXCL comes after the claim it is meant
  // to precede; both lines record the answer to a request out of order.
  Fact("PPCLAIM again", Result(ioctl(device, PPCLAIM)));
  Fact("PPEXCL claimed", Result(ioctl(device, PPEXCL)));
  // Read before the first control write, so it shows the value the claim itself left.
  Fact("PPRCONTROL after the first claim", ByteRequest(device, PPRCONTROL));
  Fact("PPRSTATUS", ByteRequest(device, PPRSTATUS));
  Fact("PPWCONTROL 0B", ByteRequest(device, PPWCONTROL, 0x0B));
  Fact("PPRCONTROL", ByteRequest(device, PPRCONTROL));
  // FF sets every bit, so the read after it shows which of them come back.
  Fact("PPWCONTROL FF", ByteRequest(device, PPWCONTROL, 0xFF));
  Fact("PPRCONTROL", ByteRequest(device, PPRCONTROL));
  // PPDATADIR takes the address of an int: nonzero turns the data lines to input, 0 back to
  // output. They must be output again before the 5A below is written.
  int reverse = 1;
  Fact("PPDATADIR 1", Result(ioctl(device, PPDATADIR, &reverse)));
  Fact("PPRCONTROL", ByteRequest(device, PPRCONTROL));
  Fact("PPRDATA reverse", ByteRequest(device, PPRDATA));
  reverse = 0;
  Fact("PPDATADIR 0", Result(ioctl(device, PPDATADIR, &reverse)));
  Fact("PPWDATA 5A", ByteRequest(device, PPWDATA, 0x5A));
  Fact("PPRDATA", ByteRequest(device, PPRDATA));
  // Leaves a known value behind, so that the read after the next claim shows whether it lasted
  // through the release.
  Fact("PPWCONTROL 05", ByteRequest(device, PPWCONTROL, 0x05));
  Fact("PPRELEASE", Result(ioctl(device, PPRELEASE)));
  Fact("devices/active released", TableText(table + "devices/active"));
  Fact("PPCLAIM after a release", Result(ioctl(device, PPCLAIM)));
  Fact("PPRCONTROL after a claim again", ByteRequest(device, PPRCONTROL));
  Fact("ioctl 0x7000", Result(ioctl(device, 0x7000UL, nullptr)));
  Fact("PPRELEASE", Result(ioctl(device, PPRELEASE)));
  // Ends the first descriptor's use of the port, so that the exclusive claim below does not meet
  // it.
  close(device);

  int exclusive = open(path.c_str(), O_RDWR | O_CLOEXEC);
  // The claim is what registers the device with the port, so exclusive use has to be asked for
  // before it.
  Fact("PPEXCL", Result(ioctl(exclusive, PPEXCL)));
  Fact("PPCLAIM exclusive", Result(ioctl(exclusive, PPCLAIM)));
  Fact("devices exclusive", Entries(table + "devices"));
  int second = open(path.c_str(), O_RDWR | O_CLOEXEC);
  Fact("PPCLAIM beside an exclusive one", Result(ioctl(second, PPCLAIM)));
  close(second);
  close(exclusive);
  Fact("devices/active closed", TableText(table + "devices/active"));
  Fact("devices closed", Entries(table + "devices"));
  return 0;
}
