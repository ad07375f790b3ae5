# Splits the machine's log into one file per job, DIR/NAME: each request
# that QEMU made of the ppdev stand-in between the job's two marks, with the
# data and control values QEMU held before it, as "REQUEST VALUE DATA
# CONTROL" (the values in decimal).
function hex(text) { return byteValue[text] }
function withoutDirection(value) { return int(value / 32) % 2 ? value - 32 : value }
BEGIN {
  for (i = 0; i < 256; i++) byteValue[sprintf("%02X", i)] = i
  data = 255; control = 204
}  # QEMU's copy after a reset: data FFh, control CCh
/^=== job / { file = dir "/" $3; printf "" >file; next }
/^=== end / { close(file); file = ""; next }
/^PP(WDATA|WCONTROL|DATADIR|RSTATUS|RDATA|RCONTROL) / {
  if (file != "") print $1, $2, data, control >file
  if ($1 == "PPWDATA") data = hex($2)
  if ($1 == "PPDATADIR") control = withoutDirection(control) + ($2 == "01" ? 32 : 0)
  if ($1 == "PPWCONTROL") control = withoutDirection(hex($2)) + 192 + int(control / 32) % 2 * 32
}
