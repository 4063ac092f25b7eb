# Benchmark of korvane::get_files -regexp (run by hand, not a test):
#
#   build/host/shell/kelq bench/get_files_regexp.tcl ?SIZES? ?RUNS?
#   tclsh bench/get_files_regexp.tcl ?SIZES? ?RUNS?   (KELQ_PIC_TASKS_LIB set)
#
# For each size in SIZES (default {10000 100000}) a solution's host set gets
# that many files; then get_files -regexp over the solution is timed against
# lsearch -all -regexp over a plain Tcl list of the same paths, in the same
# interpreter, with the same expression (about one file in ten matches).
# Each time is the best of RUNS (5) runs. The report gives both times, the
# ratio, the time per file, and how the cost grows from one size to the next
# (linear growth keeps the per-file time flat). get_files is timed as users
# call it, handing back a collection; run under the tool shell, the two
# results are also checked to be the same files.
if {![llength [info commands korvane::get_files]]} {
  load $::env(KELQ_PIC_TASKS_LIB)
}
set sizes [expr {[llength $argv] > 0 ? [lindex $argv 0] : {10000 100000}}]
set runs [expr {[llength $argv] > 1 ? [lindex $argv 1] : 5}]
set re {/f[0-9]*0\.c$}

set work [file normalize [file join [expr {[info exists ::env(TMPDIR)] ? $::env(TMPDIR) : "/tmp"}] kelq-bench-getfiles-[pid]]]
file mkdir $work
cd $work

proc best {runs script} {
  set best {}
  for {set i 0} {$i < $runs} {incr i} {
    set t0 [clock microseconds]
    uplevel 1 $script
    set t [expr {[clock microseconds] - $t0}]
    if {$best eq {} || $t < $best} { set best $t }
  }
  return $best
}

set previous {}
foreach n $sizes {
  set dir src$n
  file mkdir $dir
  set names {}
  for {set i 0} {$i < $n} {incr i} {
    set name [format %s/f%06d.[expr {$i % 2 ? "h" : "c"}] $dir $i]
    close [open $name w]
    lappend names $name
  }
  korvane::create_solution -quiet -name sol$n -force
  korvane::add_files -quiet $names
  # The same paths as the files' own names (canonical), as plain strings.
  set paths [lmap name $names { file normalize $name }]

  # Both sides must find the same files. A collection shows only its first
  # elements, so the check reads plain lists (the tool shell's set_param).
  set found [llength [lsearch -all -regexp $paths $re]]
  if {[llength [info commands set_param]]} {
    set_param tcl.disableCollections true
    set listed [korvane::get_files -quiet -regexp $re]
    set_param tcl.disableCollections false
    if {$listed ne [lsearch -all -inline -regexp $paths $re]} {
      error "get_files and lsearch found different files"
    }
  }
  set tCmd [best $runs { korvane::get_files -quiet -regexp $re }]
  set tList [best $runs { lsearch -all -inline -regexp $paths $re }]
  set line [format "%7d files, %6d matches: get_files %9d us (%6.1f ns/file), lsearch %9d us (%6.1f ns/file), ratio %5.2f" \
              $n $found $tCmd [expr {1000.0 * $tCmd / $n}] $tList [expr {1000.0 * $tList / $n}] \
              [expr {double($tCmd) / max(1, $tList)}]]
  if {$previous ne {}} {
    lassign $previous pn pt
    append line [format ", growth x%.1f for x%.1f files" [expr {double($tCmd) / max(1, $pt)}] [expr {double($n) / $pn}]]
  }
  puts $line
  set previous [list $n $tCmd]
}

cd /
file delete -force $work
