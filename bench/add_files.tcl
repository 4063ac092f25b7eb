# Benchmark of korvane::add_files (run by hand, not a test):
#
#   build/host/shell/kelq bench/add_files.tcl ?COUNT? ?BATCH?
#   tclsh bench/add_files.tcl ?COUNT? ?BATCH?   (KELQ_PIC_TASKS_LIB set)
#
# Adds COUNT (10000) files to a new solution in one call, then to another in
# COUNT/BATCH calls of BATCH (100), and reports the time per file. Each
# call saves the solution; the save's share is measured by a call that adds
# nothing (all its names are already there) and so only checks and saves.
# The batch lines show whether the cost per file stays flat as the solution
# grows.
if {![llength [info commands korvane::add_files]]} {
  load $::env(KELQ_PIC_TASKS_LIB)
}
set count [expr {[llength $argv] > 0 ? [lindex $argv 0] : 10000}]
set batch [expr {[llength $argv] > 1 ? [lindex $argv 1] : 100}]

set work [file normalize [file join [expr {[info exists ::env(TMPDIR)] ? $::env(TMPDIR) : "/tmp"}] kelq-bench-[pid]]]
file mkdir $work/src
cd $work
set files {}
for {set i 0} {$i < $count} {incr i} {
  set name [format src/f%05d.c $i]
  close [open $name w]
  lappend files $name
}

proc usec {script} {
  set t0 [clock microseconds]
  uplevel 1 $script
  expr {[clock microseconds] - $t0}
}
proc perFile {us n} { format %.2f [expr {double($us) / $n}] }
# The save alone: a call whose one name is already in the set adds nothing
# and only checks and saves. The fastest of three, as the disk is noisy.
proc saveTime {name} {
  set best {}
  for {set i 0} {$i < 3} {incr i} {
    set t [usec { korvane::add_files -quiet $name }]
    if {$best eq {} || $t < $best} { set best $t }
  }
  return $best
}

# One call of all files.
korvane::create_solution -quiet -name one -force
set total [usec { korvane::add_files -quiet $files }]
set save [saveTime [lindex $files 0]]
puts [format "one call of %d files:   %9d us, %s us/file, save %d us (%.1f%%)" \
        $count $total [perFile $total $count] $save [expr {100.0 * $save / $total}]]

# Batches: per batch the call's time and the save's time at that size.
korvane::create_solution -quiet -name batches -force
set sumCall 0
set sumSave 0
set calls [expr {$count / $batch}]
set report {}
set adds {}
for {set b 0} {$b < $calls} {incr b} {
  set names [lrange $files [expr {$b * $batch}] [expr {($b + 1) * $batch - 1}]]
  set call [usec { korvane::add_files -quiet $names }]
  set save [saveTime [lindex $names 0]]
  incr sumCall $call
  incr sumSave $save
  lappend adds [expr {max(0, $call - $save)}]
  set step [expr {$calls >= 10 ? $calls / 10 : 1}]
  if {$b == 0 || ($b + 1) % $step == 0} {
    lappend report [format "  batch %4d (files %6d..%6d): %7d us, %s us/file, without the save %s us/file, save %.1f%%" \
        $b [expr {$b * $batch}] [expr {($b + 1) * $batch - 1}] $call [perFile $call $batch] \
        [perFile [expr {max(0, $call - $save)}] $batch] [expr {100.0 * $save / $call}]]
  }
}
puts [format "%d calls of %d files: %9d us, %s us/file, saves %.1f%% of it" \
        $calls $batch $sumCall [perFile $sumCall $count] [expr {100.0 * $sumSave / $sumCall}]]
puts [join $report \n]
# Flat means the last tenth of the batches adds about as fast as the first;
# medians, as a slow disk now and then makes one save look long.
proc median {values} {
  set sorted [lsort -integer $values]
  lindex $sorted [expr {[llength $sorted] / 2}]
}
set tenth [expr {max(1, $calls / 10)}]
puts [format "without the save (median): first %d batches %.2f us/file, last %d batches %.2f us/file" \
        $tenth [expr {double([median [lrange $adds 0 $tenth-1]]) / $batch}] \
        $tenth [expr {double([median [lrange $adds end-[expr {$tenth - 1}] end]]) / $batch}]]

cd /
file delete -force $work
