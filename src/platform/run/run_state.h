#pragma once

// A run's mutable state registers how it starts afresh, beside its own
// definition: a file-level object of this type, whose procedure puts the
// state back as a process starts with it. The run's start calls them all
// (ResetRunState), so that no piece can be left out of a list kept
// elsewhere. What a service's Init binds to its backend is its own.
class RunStateReset {
 public:
  using Procedure = void (*)();
  explicit RunStateReset(Procedure reset);
};

// Every piece of state registered, in the order of registration; none of
// the procedures fails.
void ResetRunState();
