// The floor of a job on a ppdev port: the register requests of a run, taken
// from the emulation's request log, made again in order on /dev/parport0, with
// the time the settle reads that the port answers without a request must
// last (1 us each) waited where the bus waits, after each strobe it sets, one
// deadline each. Prints the median time of that in microseconds over the
// repeats.
//
//   ppdev_floor LOG SETTLE_READS [REPEAT]
//
// Run it with the emulation preloaded, as the program was.
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Request {
  unsigned long code;
  unsigned char byte;
};

int64_t Nanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "ppdev_floor: %s\n", what.c_str());
  std::exit(1);
}

std::vector<Request> RegisterRequests(const char* log) {
  const std::pair<const char*, unsigned long> names[] = {
      {"PPWDATA", PPWDATA},       {"PPRDATA", PPRDATA},         {"PPRSTATUS", PPRSTATUS},
      {"PPWCONTROL", PPWCONTROL}, {"PPRCONTROL", PPRCONTROL}};
  std::ifstream file(log);
  if (!file) Fail(std::string("cannot read ") + log);
  std::vector<Request> requests;
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    std::string name, byte;
    words >> name >> byte;
    for (const auto& [candidate, code] : names)
      if (name == candidate)
        requests.push_back({code, static_cast<unsigned char>(std::stoul(byte, nullptr, 16))});
  }
  return requests;
}

void Spin(int64_t nanoseconds) {
  int64_t start = Nanoseconds();
  while (Nanoseconds() - start < nanoseconds) {
  }
}

// The bus settles after every control write but the idle (10h) and the write
// set-up (12h), whose line bits are 0 and 2.
bool SettleFollows(const Request& request) {
  return request.code == PPWCONTROL && request.byte != 0x00 && request.byte != 0x02;
}

int64_t ReplayOnce(const std::vector<Request>& requests, long settleReads) {
  int descriptor = open("/dev/parport0", O_RDWR | O_CLOEXEC);
  if (descriptor < 0 || ioctl(descriptor, PPCLAIM) != 0) Fail(std::strerror(errno));
  int forward = 0;
  ioctl(descriptor, PPDATADIR, &forward);
  long settles = std::count_if(requests.begin(), requests.end(), SettleFollows);
  int64_t total = settleReads * 1000;
  int64_t each = settles > 0 ? total / settles : 0;
  int64_t start = Nanoseconds();
  for (Request request : requests) {
    if (ioctl(descriptor, request.code, &request.byte) != 0) Fail(std::strerror(errno));
    if (SettleFollows(request)) Spin(each);
  }
  Spin(total - each * settles);  // what does not divide evenly
  int64_t elapsed = Nanoseconds() - start;
  ioctl(descriptor, PPRELEASE);
  close(descriptor);
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: ppdev_floor LOG SETTLE_READS [REPEAT]\n");
    return 2;
  }
  std::vector<Request> requests = RegisterRequests(argv[1]);
  long settleReads = std::strtol(argv[2], nullptr, 10);
  int repeat = argc == 4 ? std::atoi(argv[3]) : 5;
  std::vector<int64_t> times;
  for (int i = 0; i < std::max(repeat, 1); ++i) times.push_back(ReplayOnce(requests, settleReads));
  std::sort(times.begin(), times.end());
  std::printf("%lld %zu\n", static_cast<long long>(times[times.size() / 2] / 1000), requests.size());
  return 0;
}
