/*
 * Checks how the kernel's base-addr texts become a table of three port bases, with zero standing
 * for a port that is absent, unreadable or unusable.
 */
#include <gtest/gtest.h>

#include "platform/linux/parport_table.h"
#include "support/emulated_kernel_ports.h"

namespace {

TEST(ParportTableTest, PortsOneToThreeAreParportZeroToTwoAndAMissingEntryIsZero) {
  EmulatedKernelPorts kernel({0x378, 0, 0xBC00});
  EXPECT_EQ(ReadParportTable(kernel), (PortBaseTable{0x378, 0, 0xBC00}));
  EXPECT_EQ(kernel.calls, (std::vector<std::string>{
                              "read /proc/sys/dev/parport/parport0/base-addr",
                              "read /proc/sys/dev/parport/parport1/base-addr",
                              "read /proc/sys/dev/parport/parport2/base-addr"}));
}

TEST(ParportTableTest, AnEntryThatCannotBeReadIsZero) {
  EmulatedKernelPorts kernel({0x378, 0x278, 0});
  // Without this error the entry would give 0x278; the failure clears that entry alone and leaves
  // port 1 at 0x378.
  kernel.model.fileErrors[ParportBaseFile(1)] = ENOENT;
  EXPECT_EQ(ReadParportTable(kernel), (PortBaseTable{0x378, 0, 0}));
}

TEST(ParportTableTest, TheBaseIsTheEntrysFirstNumber) {
  struct Case {
    const char* text;
    uint16_t base;
  };
  // A base is accepted from 256 to 65533, as base + 2 must still fit: 65533 + 2 = 65535. Leading
  // blanks are skipped, but a minus sign or a letter before the digits gives 0.
  const Case cases[] = {
      {"888\t1912\n", 0x378},  {"632\t-1\n", 0x278}, {"  956\n", 956},  {"65533\t0\n", 65533},
      {"256\n", 256},
      {"65534\t0\n", 0},       // its control register would lie past the last I/O address
      {"4294968184\n", 0},     // 888 plus 2^32: no wrap-around
      {"1\n", 0},  {"32\n", 0}, {"255\n", 0},  // the mainboard's own devices
      {"", 0},                 {"\n", 0},           {"abc 888\n", 0},  {"-888\n", 0},
  };
  for (const Case& c : cases) {
    EmulatedKernelPorts kernel;
    kernel.model.fileTexts[ParportBaseFile(0)] = c.text;
    EXPECT_EQ(ParportBase(kernel, 0), c.base) << '"' << c.text << '"';
  }
}

}  // namespace
