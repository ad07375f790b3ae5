#include "jobs/job_file_check.h"

#include <string>
#include <string_view>

#include "jobs/file_fault.h"
#include "jobs/file_walk.h"
#include "jobs/job_settings.h"
#include "platform/files/files.h"
#include "platform/files/job_file.h"
#include "platform/line_limit.h"
#include "records/record_reader.h"

namespace {

// Up to the first line end, as a text file's line ends (LF, CR, 1Ah).
std::string_view FirstLine(std::string_view bytes) {
  return bytes.substr(0, std::min(bytes.find_first_of("\r\n\x1a"), kLineLimit));
}

// The image's first bytes: of a pipe's, read whole already; of a file, what
// can be read of it now.
std::string ImageStart() {
  if (!Settings.StreamedImage) return PeekFoundFile(JobFileFound(), kLineLimit);
  const std::vector<uint8_t>& image = *Settings.StreamedImage;
  return std::string(image.begin(), image.begin() + static_cast<long>(std::min(image.size(), kLineLimit)));
}

void CheckImage() {
  RecordFormat held = WellFormedRecord(FirstLine(ImageStart()));
  if (held != Binary) ReportRecordsInImage(held);
}

}  // namespace

void CheckJobFile() {
  if (Settings.Command != 'B' && Settings.Command != 'V') return;
  if (Settings.Format == Binary) return CheckImage();
  // A pipe, a FIFO or a device can be read only once: the job reads it.
  if (JobFileFound().regular) CheckHexFile();
}
