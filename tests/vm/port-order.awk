# The order of one job's port accesses: kelvaro-sim's trace of the job (the
# first file) against what QEMU asked of the ppdev stand-in between the
# job's two marks in the machine's log (the second file, variable job).
# QEMU passes on a data or control write unless it holds the value already,
# a direction change of the data lines first; status and data reads; it
# answers control reads from its own copy. The kernel's own accesses (a
# claim, a release) may stand before and after the job's. Exit 1 with the
# first difference when the job's accesses are not all there in order.
function hex(text,   i, value) {
  value = 0
  for (i = 1; i <= length(text); i++) value = value * 16 + index("0123456789ABCDEF", substr(text, i, 1)) - 1
  return value
}
function bit(value, mask) { return int(value / mask) % 2 }
function withoutDirection(value) { return bit(value, 32) ? value - 32 : value }
# How far the trace matches the block from its line k on: the number of
# matched requests, or -1 when every one matched.
function matchFrom(k,   data, control, i, j, value, wanted, n) {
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
        if (block[j] != sprintf("PPDATADIR %02X", bit(value, 32))) return n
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
    if (j >= blocked || block[j] != wanted) {
      expected = wanted
      return n
    }
    j++; n++
  }
  return -1
}
BEGIN { data = 255; control = 204 }  # QEMU's copy after a reset: data FFh, control CCh
FNR == NR {
  if ($2 == "in" || $2 == "out") {
    traced++
    direction[traced] = $2; address[traced] = $3; byte[traced] = $4
  }
  next
}
$0 == "=== job " job { inside = 1; next }
$0 == "=== end " job { inside = 0; next }
/^PP(WDATA|WCONTROL|DATADIR|RSTATUS|RDATA|RCONTROL) / {
  if (inside) {
    block[blocked] = $1 " " $2; blockData[blocked] = data; blockControl[blocked] = control
    blocked++
  }
  if ($1 == "PPWDATA") data = hex($2)
  if ($1 == "PPDATADIR") control = withoutDirection(control) + ($2 == "01" ? 32 : 0)
  if ($1 == "PPWCONTROL") control = withoutDirection(hex($2)) + 192 + bit(control, 32) * 32
}
END {
  best = 0
  for (k = 0; k < blocked; k++) {
    got = matchFrom(k)
    if (got < 0) exit 0
    if (got >= best) { best = got; bestStart = k; bestExpected = expected }
  }
  printf "%s: after %d of the trace's accesses the machine gives %s where kelvaro-sim's trace gives %s (%d requests in the job)\n",
    job, best, (bestStart + best < blocked ? block[bestStart + best] : "nothing more"), bestExpected, blocked
  exit 1
}
