// Another program on the guest's printer ports, for the virtual machine's
// cases on sharing a port:
//   vm-port-user hold DEVICE MS      claims the port and reads its status
//                                  for MS ms; prints the requests done in
//                                  each 100 ms, one line each: "MS COUNT"
//   vm-port-user claim-wait DEVICE MS TIMES PAUSE
//                                  TIMES claims that each wait MS ms for a
//                                  port another holds and give up (EINTR),
//                                  PAUSE ms apart; prints each result
#include <fcntl.h>
#include <linux/ppdev.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "now_ms.h"

namespace {

int OpenPort(const char* device) {
  int descriptor = open(device, O_RDWR);
  if (descriptor < 0) {
    std::perror(device);
    std::exit(1);
  }
  return descriptor;
}

int Hold(const char* device, long long milliseconds) {
  int port = OpenPort(device);
  if (ioctl(port, PPCLAIM) != 0) {
    std::perror("PPCLAIM");
    return 1;
  }
  long long start = NowMs();
  std::vector<long> slices(static_cast<size_t>(milliseconds / 100 + 1), 0);
  for (long long now = start; now - start < milliseconds; now = NowMs()) {
    unsigned char status = 0;
    if (ioctl(port, PPRSTATUS, &status) != 0) {
      std::perror("PPRSTATUS");
      return 1;
    }
    ++slices[static_cast<size_t>((now - start) / 100)];
  }
  ioctl(port, PPRELEASE);
  close(port);
  for (size_t slice = 0; slice + 1 < slices.size(); ++slice)
    std::printf("%zu %ld\n", slice * 100, slices[slice]);
  return 0;
}

void Woken(int) {}

int ClaimWait(const char* device, long milliseconds, int times, long pause) {
  struct sigaction action = {};
  action.sa_handler = Woken;  // no restart: the claim returns EINTR
  sigaction(SIGALRM, &action, nullptr);
  for (int time = 0; time < times; ++time) {
    int port = OpenPort(device);
    itimerval once = {};
    once.it_value.tv_sec = milliseconds / 1000;
    once.it_value.tv_usec = (milliseconds % 1000) * 1000;
    setitimer(ITIMER_REAL, &once, nullptr);
    int result = ioctl(port, PPCLAIM);
    std::printf("claim %s\n", result == 0 ? "ok" : std::strerror(errno));
    if (result == 0) ioctl(port, PPRELEASE);
    close(port);
    usleep(static_cast<useconds_t>(pause * 1000));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "hold" && argc == 4) return Hold(argv[2], std::atoll(argv[3]));
  if (command == "claim-wait" && argc == 6)
    return ClaimWait(argv[2], std::atol(argv[3]), std::atoi(argv[4]), std::atol(argv[5]));
  std::fputs("usage: vm-port-user hold DEVICE MS | claim-wait DEVICE MS TIMES PAUSE\n", stderr);
  return 2;
}
