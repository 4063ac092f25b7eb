# cas-write of a chain design (one function of N operations, ten to a
# state: the design of bench/cas as a design file) against a plain stream
# writing the same text. Both are timed as processes, interleaved, median
# of REPS. Run with tclsh:
#   tclsh bench/cas_write.tcl CAS_WRITE PLAIN_WRITE ?SIZES? ?REPS?
source [file join [file dirname [info script]] common.tcl]
lassign $argv casWrite plainWrite sizes reps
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
  file mkdir $work/out$n $work/plain$n
  exec $casWrite $design $work/out$n
  set bytes 0
  foreach f [glob $work/out$n/*] { incr bytes [file size $f] }
  lassign [interleaved $reps {exec $casWrite $design $work/out$n} \
             {exec $plainWrite $work/out$n $work/plain$n}] tCas tPlain
  report [format "cas-write %d ops (%.1f MB)" $n [expr {$bytes / 1e6}]] \
    [showTime $tCas $n op] [showTime $tPlain $n op] [expr {double($tCas) / $tPlain}] \
    [expr {$n == [lindex $sizes end] ? "<= 10x" : ""}]
  dict set perOp $n [expr {double($tCas) / $n}]
}
if {[llength $sizes] >= 2} {
  set big [lindex $sizes end]
  set small [lindex $sizes end-1]
  report [format "cas-write growth, per op %dk / %dk" [expr {$big / 1000}] [expr {$small / 1000}]] \
    [showTime [dict get $perOp $big] 1 op] [showTime [dict get $perOp $small] 1 op] \
    [expr {[dict get $perOp $big] / [dict get $perOp $small]}] "<= 1.3x (linear)"
}
file delete -force $work
