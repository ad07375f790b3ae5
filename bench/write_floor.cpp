// The floor of a binary read job: its file's bytes written one write(2) each,
// as the job hands them to the OS, with nothing else done per byte.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_floor FILE COUNT\n");
    return 2;
  }
  const long count = std::strtol(argv[2], nullptr, 10);
  const int descriptor = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    std::fprintf(stderr, "write_floor: %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  for (long i = 0; i < count; ++i) {
    const unsigned char byte = static_cast<unsigned char>(i);
    if (write(descriptor, &byte, 1) != 1) {
      std::fprintf(stderr, "write_floor: %s: %s\n", argv[1], std::strerror(errno));
      return 1;
    }
  }
  return close(descriptor) == 0 ? 0 : 1;
}
