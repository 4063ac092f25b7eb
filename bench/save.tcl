# The save of a solution of N host files (an add_files call whose one file
# is already in the solution: it adds nothing, checks and saves)
# against writing the same bytes raw with sync and rename (bench::rawsave),
# interleaved, median of REPS. Run with the tool shell:
#   build-rel/host/shell/kelq bench/save.tcl NOOP_LIB ?FILES? ?REPS?
source [file join [file dirname [info script]] common.tcl]
lassign $argv noopLib count reps
if {$count eq ""} { set count 10000 }
if {$reps eq ""} { set reps 9 }
load $noopLib Kelq_bench_noop

set work [workDir save]
file mkdir $work/src
set names {}
for {set i 0} {$i < $count} {incr i} {
  set name [format %s/src/f%05d.c $work $i]
  close [open $name w]
  lappend names $name
}
korvane::create_solution -quiet -name s -dir $work/sol
korvane::add_files -quiet $names
# The solution file: the one file the save writes in the solution's folder.
set before [clock milliseconds]
korvane::add_files -quiet [lindex $names 0]
set saved {}
foreach f [glob -nocomplain -type f $work/sol/* $work/sol/*/*] {
  if {[file mtime $f] * 1000 >= $before - 2000} { lappend saved [list [file size $f] $f] }
}
set file [lindex [lsort -integer -index 0 -decreasing $saved] 0 1]
set in [open $file rb]
set bytes [read $in]
close $in
set raw $work/raw/[file tail $file]
file mkdir $work/raw

lassign [interleaved $reps {korvane::add_files -quiet [lindex $names 0]} {bench::rawsave $raw $bytes}] tSave tRaw
report [format "save of a %d-file solution (%.1f MB)" $count [expr {[string length $bytes] / 1e6}]] \
  [showTime $tSave] [showTime $tRaw] [expr {double($tSave) / $tRaw}] "<= 3x"
file delete -force $work
