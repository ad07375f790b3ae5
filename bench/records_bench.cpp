// Writing and reading a whole 64 KB image as hex records, in the read job's
// groups of 16 cells: lines per second and the time per cell.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace {

// Times the record writer and the record reader apart, once per hex format. Both start from the
// same random image; the reader's lines are made before its timing starts, and its cells are
// compared with the image after it. Report then turns the iteration count into lines and cells.
constexpr size_t kImageSize = 0x10000;
constexpr size_t kGroup = 16;
constexpr int64_t kLines = kImageSize / kGroup;

// Report indexes this by the RecordFormat value, so the order must follow the enum.
const char* const kFormatNames[] = {"Binary", "Intel", "Elektor", "Motorola", "MosTechnology",
                                    "Tektronix"};

std::vector<uint8_t> RandomImage() {
  // The fixed seed gives every format and every run the same bytes.
  std::mt19937 random(1);
  std::vector<uint8_t> image(kImageSize);
  for (uint8_t& cell : image) cell = static_cast<uint8_t>(random());
  return image;
}

std::vector<std::string> WriteImage(RecordFormat format, const std::vector<uint8_t>& image) {
  std::vector<std::string> lines;
  lines.reserve(kLines + 1);
  for (size_t at = 0; at < image.size(); at += kGroup) {
    // Takes 16 cells without a bounds check, so the image size must be a multiple of kGroup.
    std::vector<uint8_t> group(image.begin() + at, image.begin() + at + kGroup);
    lines.push_back(FormatRecord(format, static_cast<uint16_t>(at), group));
  }
  lines.push_back(EndRecord(format));
  return lines;
}

void Report(benchmark::State& state, RecordFormat format) {
  state.SetLabel(kFormatNames[format]);
  // 4096 data lines an iteration; the end record is not counted.
  state.SetItemsProcessed(state.iterations() * kLines);
  // A rate turned over is seconds per cell: 2 iterations in 4 ms make 4 ms / 131072, about 30.5
  // ns.
  state.counters["per_cell"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kImageSize,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void WriteRecords(benchmark::State& state) {
  auto format = static_cast<RecordFormat>(state.range(0));
  std::vector<uint8_t> image = RandomImage();
  for (auto _ : state) {
    std::vector<std::string> lines = WriteImage(format, image);
    benchmark::DoNotOptimize(lines.data());
  }
  Report(state, format);
}

// As the hex burn reads: each line through ReadRecordLine up to the end.
void ReadRecords(benchmark::State& state) {
  auto format = static_cast<RecordFormat>(state.range(0));
  std::vector<uint8_t> image = RandomImage();
  std::vector<std::string> lines = WriteImage(format, image);
  std::vector<uint8_t> cells(kImageSize);
  for (auto _ : state) {
    RecordReading reading{format};
    for (const std::string& line : lines) {
      RecordResult record = ReadRecordLine(line, reading);
      // The cast wraps at 64 K, so no address can index outside cells.
      for (size_t i = 0; i < record.data.size(); ++i)
        cells[static_cast<uint16_t>(record.address + i)] = record.data[i];
      if (record.kind == LineKind::End) break;
    }
    benchmark::DoNotOptimize(cells.data());
    benchmark::ClobberMemory();
  }
  if (cells != image) state.SkipWithError("the image did not read back");
  Report(state, format);
}

}  // namespace

// DenseRange includes both ends, so Tektronix is run too.
BENCHMARK(WriteRecords)->ArgName("format")->DenseRange(Intel, Tektronix)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRecords)->ArgName("format")->DenseRange(Intel, Tektronix)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
