// Another program on the port: holds /dev/parportN through ppdev for a
// while. Says on standard output when it asked, when it got the port and
// when it let go, each with the seconds its request took.
//   vm-port-holder PARPORT SECONDS [exclusive]
#include <fcntl.h>
#include <linux/ppdev.h>
#include <string.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Reports the request, how it ended and how long it took; false when it failed.
bool Request(int device, unsigned long request, const char* name) {
  double start = Seconds();
  int result = ioctl(device, request);
  const char* outcome = result == 0 ? "ok" : strerrorname_np(errno);
  std::printf("%s %s after %.1f s\n", name, outcome != nullptr ? outcome : "failed", Seconds() - start);
  std::fflush(stdout);
  return result == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool exclusive = argc == 4 && std::string(argv[3]) == "exclusive";
  if (argc != 3 && !exclusive) {
    std::fputs("usage: vm-port-holder PARPORT SECONDS [exclusive]\n", stderr);
    return 2;
  }
  std::string path = std::string("/dev/parport") + argv[1];
  int device = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (device < 0) {
    std::perror(path.c_str());
    return 1;
  }
  if (exclusive && !Request(device, PPEXCL, "PPEXCL")) return 1;
  std::puts("asks");
  std::fflush(stdout);
  if (!Request(device, PPCLAIM, "PPCLAIM")) return 1;
  timespec hold{std::atoi(argv[2]), 0};
  while (nanosleep(&hold, &hold) != 0 && errno == EINTR) {
  }
  Request(device, PPRELEASE, "PPRELEASE");
  close(device);
  std::puts("let go");
  return 0;
}
