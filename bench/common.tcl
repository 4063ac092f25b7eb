# Helpers of the benchmark scripts: interleaved timing, medians and the
# report line every measure prints (see bench/README.md).

proc median {values} { lindex [lsort -real $values] [expr {[llength $values] / 2}] }

# Microseconds the script takes in the caller's frame.
proc usec {script} {
  set t0 [clock microseconds]
  uplevel 1 $script
  expr {[clock microseconds] - $t0}
}

# Runs the project's script and the baseline's in turn, reps times each, and
# gives both medians in microseconds.
proc interleaved {reps project baseline} {
  set p {}
  set b {}
  for {set i 0} {$i < $reps} {incr i} {
    lappend p [uplevel 1 [list usec $project]]
    lappend b [uplevel 1 [list usec $baseline]]
  }
  list [median $p] [median $b]
}

# A time in microseconds, or per item when n is given, in a readable unit.
proc showTime {us {n 1} {per ""}} {
  set t [expr {double($us) / $n}]
  if {$t >= 1e6} {
    set s [format "%.2f s" [expr {$t / 1e6}]]
  } elseif {$t >= 1e3} {
    set s [format "%.2f ms" [expr {$t / 1e3}]]
  } elseif {$t >= 1} {
    set s [format "%.2f us" $t]
  } else {
    set s [format "%.1f ns" [expr {$t * 1e3}]]
  }
  if {$per ne ""} { append s /$per }
  return $s
}

# One line of the report: the measure, the project's figure, the baseline's,
# their ratio and the goal.
proc report {measure project baseline ratio goal} {
  if {[string is double -strict $ratio]} { set ratio [format %.1fx $ratio] }
  puts [format "%-50s %-16s %-16s %8s  %s" $measure $project $baseline $ratio $goal]
}

proc workDir {label} {
  set tmp [expr {[info exists ::env(TMPDIR)] ? $::env(TMPDIR) : "/tmp"}]
  set dir [file normalize [file join $tmp kelq-bench-$label-[pid]]]
  file delete -force $dir
  file mkdir $dir
  return $dir
}
