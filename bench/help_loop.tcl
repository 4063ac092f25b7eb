# CALLS calls of `korvane::help -quiet`, whose text each call logs: the
# message log's kept entries against its limit, and the resident memory
# the calls after the log filled added against what filling it took. Run
# with the tool shell:
#   build-rel/host/shell/kelq bench/help_loop.tcl PROBE_LIB ?CALLS?
# PROBE_LIB "-" leaves out the first line (for a tree without the probe).
source [file join [file dirname [info script]] common.tcl]
lassign $argv probeLib calls
if {$calls eq ""} { set calls 100000 }
set limit 10000
if {$probeLib ne "-"} {
  load $probeLib Kelq_bench_probe
  set limit [lindex [bench::msglog] 2]
}

proc helpCalls {n} {
  for {set i 0} {$i < $n} {incr i} { korvane::help -quiet }
}
set rss0 [residentMB]
helpCalls $limit
set rss1 [residentMB]
helpCalls [expr {$calls - $limit}]
set rss2 [residentMB]
if {$probeLib ne "-"} {
  lassign [bench::msglog] kept dropped
  report "help x$calls: message log entries kept" "$kept (+$dropped)" "$limit limit" \
    [expr {double($kept) / $limit}] "<= 1x"
}
set filling [expr {$rss1 - $rss0}]
set after [expr {$rss2 - $rss1}]
report "help x$calls: memory added once the log is full" "+[showMB $after]" "+[showMB $filling] to fill" \
  [expr {$after / max($filling, 0.1)}] "<= 0.1x"
