#include "platform/linux/ppdev_request_code.h"

#include <linux/ppdev.h>
#include <sys/ioctl.h>

unsigned long PpdevRequestCode(PpdevRequest request) {
  switch (request) {
    case PpdevRequest::Exclusive: return PPEXCL;
    case PpdevRequest::Claim: return PPCLAIM;
    case PpdevRequest::Release: return PPRELEASE;
    case PpdevRequest::DataDirection: return PPDATADIR;
    case PpdevRequest::WriteData: return PPWDATA;
    case PpdevRequest::ReadData: return PPRDATA;
    case PpdevRequest::ReadStatus: return PPRSTATUS;
    case PpdevRequest::WriteControl: return PPWCONTROL;
    case PpdevRequest::ReadControl: return PPRCONTROL;
  }
  return 0;
}
