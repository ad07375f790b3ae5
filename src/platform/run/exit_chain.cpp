#include "platform/run/exit_chain.h"

#include "platform/run/program_end.h"
#include "platform/run/run_state.h"

namespace {
ExitProcedure head = nullptr;
const RunStateReset headReset([] { head = nullptr; });
}  // namespace

ExitProcedure ExitChainHead() { return head; }

void SetExitChainHead(ExitProcedure procedure) { head = procedure; }

ProgramEnd RunExitChain(ProgramEnd end) {
  while (head != nullptr) {
    ExitProcedure next = head;
    head = nullptr;  // a procedure that forgets its saved head ends the chain
    try {
      next();
    } catch (const ProgramEnd& later) {
      end = StandingEnd(end, later);
    }
  }
  return end;
}
