# The programming pulses the box saw in each case: the stand-in's "pulse
# CELL MICROSECONDS" lines in the machine's log (the second file), each
# belonging to the case whose mark stands last before it, against what each
# burn asked (the first file, from run-vm-test: NAME ZEIT MOST FACTOR CELLS
# PULSES STRETCHED; MOST and FACTOR "-" for the standard burn, CELLS and
# PULSES from kelvaro-sim's verdict, "-" where it has none, STRETCHED
# "named" where kelvaro in the guest named stretched pulses).
#
# No pulse is shorter than asked. A standard burn gives one pulse of Zeit
# per cell; an intelligent one, at each cell, pulses of Zeit (at most MOST)
# and then one of FACTOR times their sum. A pulse may last up to twice its
# time and 20 ms more (TCG, the host's load); beyond that only where kelvaro
# named the stretch, having seen it on its own clock, whose pulse holds the
# box's. One line per fault; the pulses seen go into the file summary.
function fault(text) { print name ": " text; faults[name]++ }
function checkLength(us, ms, what) {
  if (us < 1000 * ms) fault(sprintf("%s pulse at cell %s lasted %.3f ms, shorter than the %d ms asked", what, cell, us / 1000, ms))
  else if (stretched[name] != "named" && us > 1000 * (2 * ms + 20))
    fault(sprintf("%s pulse at cell %s lasted %.3f ms of %d ms, and kelvaro named none stretched", what, cell, us / 1000, ms))
}
# One cell's run of pulses, from index first to last.
function checkCell(first, last,   at, short, ms) {
  cell = cells[name, first]
  if (factor[name] == "-") {
    if (last > first) fault(sprintf("%d pulses at cell %s, not one", last - first + 1, cell))
    for (at = first; at <= last; at++) checkLength(lengths[name, at], zeit[name], "the")
    return
  }
  short = last - first + (factor[name] == 0 ? 1 : 0)
  if (short < 1 || short > most[name]) fault(sprintf("%d pulses of Zeit at cell %s, not 1 to %d", short, cell, most[name]))
  for (at = first; at < first + short; at++) checkLength(lengths[name, at], zeit[name], "a short")
  ms = factor[name] * short * zeit[name]
  if (ms > 0) checkLength(lengths[name, last], ms, "the overprogramming")
  if (ms > 0) { overprogrammed[name] += lengths[name, last]; over[name]++ }
}
FNR == NR { zeit[$1] = $2; most[$1] = $3; factor[$1] = $4; want[$1] = $5; wantPulses[$1] = $6; stretched[$1] = $7; next }
/^=== case / { name = $3; next }
/^pulse / {
  if (!(name in zeit)) { unasked[name]++; next }
  n = ++count[name]; cells[name, n] = $2; lengths[name, n] = $3
  if (n > 1 && cells[name, n] != cells[name, n - 1]) cellsSeen[name]++
  if (n == 1) cellsSeen[name] = 1
  next
}
END {
  for (name in unasked) fault(unasked[name] " pulses in a case that asked for none")
  for (name in zeit) {
    first = 1
    for (n = 1; n <= count[name]; n++) {
      if (n < count[name] && cells[name, n + 1] == cells[name, n]) continue
      checkCell(first, n)
      if (first > 1 && cells[name, first] "" <= cells[name, first - 1] "")
        fault(sprintf("cell %s after cell %s: the cells not in the file's order", cells[name, first], cells[name, first - 1]))
      first = n + 1
    }
    if (want[name] != "-" && cellsSeen[name] + 0 != want[name]) fault(sprintf("pulses at %d cells, kelvaro-sim burnt %d", cellsSeen[name], want[name]))
    if (wantPulses[name] != "-" && count[name] + 0 != wantPulses[name]) fault(sprintf("%d pulses, kelvaro-sim gave %d", count[name], wantPulses[name]))
    total = 0
    for (n = 1; n <= count[name]; n++) total += lengths[name, n]
    line = sprintf("%s: %d pulses at %d cells, %.1f ms in all", name, count[name], cellsSeen[name], total / 1000)
    if (over[name]) line = line sprintf(", the overprogramming ones %.2f ms on average", overprogrammed[name] / over[name] / 1000)
    print line (stretched[name] == "named" ? " (kelvaro named some stretched)" : "") >summary
  }
}
