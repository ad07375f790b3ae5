# The order of one job's port accesses: kelvaro-sim's trace of the job (the
# first file) against the job's requests from QEMU to the ppdev stand-in
# (the second file, from port-blocks.awk). QEMU passes on a data or control
# write unless it holds the value already, a direction change of the data
# lines first; status and data reads; it answers control reads from its own
# copy. The kernel's own accesses (a claim, a release) may stand before and
# after the job's. Exit 1 with the first difference when the job's accesses
# are not all there in order.
function hex(text) { return byteValue[text] }
function bit(value, mask) { return int(value / mask) % 2 }
function withoutDirection(value) { return bit(value, 32) ? value - 32 : value }
# How far the trace matches the block from its line k on: the number of
# matched requests, or -1 when every one matched; wanted is the first
# request that did not match.
function matchFrom(k,   data, control, i, j, value, n) {
  data = blockData[k]; control = blockControl[k]; j = k; n = 0
  for (i = 1; i <= traced; i++) {
    wanted = ""
    if (address[i] == "0378" && direction[i] == "out") {
      value = hex(byte[i])
      if (value == data) continue
      data = value
      wanted = "PPWDATA " byte[i]
    } else if (address[i] == "037A" && direction[i] == "out") {
      value = hex(byte[i])
      if (value + 192 == control) continue
      if (bit(value, 32) != bit(control, 32)) {
        wanted = sprintf("PPDATADIR %02X", bit(value, 32))
        if (block[j] != wanted) return n
        j++; n++
        value = withoutDirection(value)
      }
      control = hex(byte[i]) + 192
      wanted = sprintf("PPWCONTROL %02X", value)
    } else if (address[i] == "0379" && direction[i] == "in") {
      wanted = "PPRSTATUS " byte[i]
    } else if (address[i] == "0378" && direction[i] == "in") {
      wanted = "PPRDATA " byte[i]
    } else {
      continue  # control reads; the program's own interrupt controller
    }
    if (j >= blocked || block[j] != wanted) return n
    j++; n++
  }
  return -1
}
BEGIN { for (i = 0; i < 256; i++) byteValue[sprintf("%02X", i)] = i }
FNR == NR {
  if (($2 == "in" || $2 == "out") && $3 != "037A" || $2 == "out") {
    traced++
    direction[traced] = $2; address[traced] = $3; byte[traced] = $4
  }
  next
}
{
  block[blocked] = $1 " " $2; blockData[blocked] = $3; blockControl[blocked] = $4
  blocked++
}
END {
  best = 0
  for (k = 0; k < blocked || k == 0; k++) {
    got = matchFrom(k)
    if (got < 0) exit 0
    if (got >= best) { best = got; bestStart = k; bestWanted = wanted }
  }
  job = ARGV[2]
  sub(/.*\//, "", job)
  printf "%s: after %d of the trace's accesses the machine gives %s where kelvaro-sim's trace gives %s (%d requests in the job)\n",
    job, best, (bestStart + best < blocked ? block[bestStart + best] : "nothing more"), bestWanted, blocked
  exit 1
}
