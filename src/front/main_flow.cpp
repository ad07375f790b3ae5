/*
 * Carries one run from the command line to the job's end. Options, positional arguments and the
 * job file are dealt with in that order, before PrepareJob touches the printer port.
 */
#include "front/main_flow.h"

#include "front/command_line.h"
#include "front/leading_options.h"
#include "front/prepare_job.h"
#include "front/self_description.h"
#include "front/usage.h"
#include "jobs/job_settings.h"
#include "jobs/job_file_check.h"
#include "jobs/jobs.h"
#include "platform/run/arguments.h"
#include "platform/run/program_end.h"
#include "platform/terminal/console.h"

void DispatchJob() {
  if (Settings.Command == 'P') return BlankCheck();
  if (Settings.Command == 'V') return Settings.Format == Binary ? VerifyBinary() : VerifyHex();
  bool read = Settings.Command == 'L';
  if (Settings.Format == Binary)
    read ? ReadBinary() : BurnBinary();
  else
    read ? ReadHex() : BurnHex();
}

void MainFlow() {
  if (AnsweredAlone()) Halt(kExitDone);
  ClearScreen();
  WriteLineEnd();
  TakeLeadingOptions();
  // Counted after the options are gone, so they do not help to reach four.
  if (ArgumentCount() < 4) {
    ShowUsage();
  } else {
    ParseCommandLine();
    // Settings.Command is set by ParseCommandLine, so this cannot come earlier.
    CheckLeadingOptionsFitTheJob();
    CheckJobFile();
    PrepareJob();
    DispatchJob();
  }
  Halt(kExitDone);
}
