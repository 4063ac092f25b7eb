# cas-write of a chain design (one function of N operations, ten to a
# state: the design of bench/cas as a design file) against a pure write of
# the same bytes (cas_pure_write) and, beside it, against parsing the
# design file with simdjson and that write (cas_json_floor), the floor of
# any loader. All three are timed as processes, in turn, median of REPS.
# Run with tclsh:
#   tclsh bench/cas_write.tcl CAS_WRITE PURE_WRITE JSON_FLOOR ?SIZES? ?REPS?
source [file join [file dirname [info script]] common.tcl]
lassign $argv casWrite pureWrite jsonFloor sizes reps
if {$sizes eq ""} { set sizes {1000 10000 100000} }
if {$reps eq ""} { set reps 3 }

# The design file of a chain of n operations, the port reads and the
# return included.
proc chainDesign {path n} {
  set opcodes {add sub mul and or xor}
  set states [expr {($n - 4) / 10 + 1}]
  set ops {}
  foreach port {a b} {
    lappend ops [format {{"name": "%s_in", "op": "ifread", "type": "i32", "args": ["%s"], "state": 1}} $port $port]
  }
  set previous a_in
  for {set i 0} {$i + 3 < $n} {incr i} {
    lappend ops [format {{"name": "x%d", "op": "%s", "type": "i32", "args": ["%s", "b_in"], "state": %d}} \
                   $i [lindex $opcodes [expr {$i % 6}]] $previous [expr {$i / 10 + 1}]]
    set previous x$i
  }
  lappend ops [format {{"op": "ret", "args": ["%s"], "state": %d}} $previous $states]
  set f [open $path w]
  puts $f [format {{"format": "kelq-design", "version": 1, "name": "chain", "top": "chain", "functions": [
{"name": "chain", "return": "i32", "states": %d,
 "ports": [{"name": "a", "type": "i32"}, {"name": "b", "type": "i32"}],
 "blocks": [{"name": "entry", "ops": [
%s]}]}]}} $states [join $ops ",\n"]]
  close $f
}

set work [workDir cas]
set perOp {}
foreach n $sizes {
  set design $work/chain$n.json
  chainDesign $design $n
  file mkdir $work/out$n $work/pure$n $work/floor$n
  exec $casWrite $design $work/out$n
  set bytes 0
  foreach f [glob $work/out$n/*] { incr bytes [file size $f] }
  set times {cas {} pure {} floor {}}
  for {set r 0} {$r < $reps} {incr r} {
    dict lappend times cas [usec { exec $casWrite $design $work/out$n }]
    dict lappend times pure [usec { exec $pureWrite $work/out$n $work/pure$n }]
    dict lappend times floor [usec { exec $jsonFloor $design $work/out$n $work/floor$n }]
  }
  lassign [lmap k {cas pure floor} { median [dict get $times $k] }] tCas tPure tFloor
  report [format "cas-write %d ops (%.1f MB), vs pure write" $n [expr {$bytes / 1e6}]] \
    [showTime $tCas $n op] [showTime $tPure $n op] [expr {double($tCas) / $tPure}] \
    [expr {$n == [lindex $sizes end] ? "<= 10x" : ""}]
  report [format "cas-write %d ops, vs simdjson parse + pure write" $n] \
    [showTime $tCas $n op] [showTime $tFloor $n op] [expr {double($tCas) / $tFloor}] ""
  dict set perOp $n [expr {double($tCas) / $n}]
}
reportGrowth cas-write $perOp $sizes op "<= 1.3x (linear)"
file delete -force $work
