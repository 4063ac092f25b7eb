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
  lrange [uplevel 1 [list interleavedRatios $reps $project $baseline]] 0 1
}

# The same, and the ratio of each round's two times (project / baseline):
# gives both medians, the median ratio and the lowest and highest ratio.
proc interleavedRatios {reps project baseline} {
  set p {}
  set b {}
  set r {}
  for {set i 0} {$i < $reps} {incr i} {
    set tp [uplevel 1 [list usec $project]]
    set tb [uplevel 1 [list usec $baseline]]
    lappend p $tp
    lappend b $tb
    lappend r [expr {double($tp) / max($tb, 1)}]
  }
  set r [lsort -real $r]
  list [median $p] [median $b] [median $r] [lindex $r 0] [lindex $r end]
}

# A median ratio with its spread over the rounds, for the ratio column.
proc spreadRatio {ratio low high} { format "%.1fx (%.1f-%.1f)" $ratio $low $high }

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

# The line of the time per item (perItem: size -> microseconds) at the
# largest size against that at the size before; none for a single size.
proc reportGrowth {what perItem sizes unit goal} {
  if {[llength $sizes] < 2} { return }
  set big [lindex $sizes end]
  set small [lindex $sizes end-1]
  report [format "%s growth, per %s %dk / %dk" $what $unit [expr {$big / 1000}] [expr {$small / 1000}]] \
    [showTime [dict get $perItem $big] 1 $unit] [showTime [dict get $perItem $small] 1 $unit] \
    [expr {[dict get $perItem $big] / [dict get $perItem $small]}] $goal
}

proc workDir {label} {
  set tmp [expr {[info exists ::env(TMPDIR)] ? $::env(TMPDIR) : "/tmp"}]
  set dir [file normalize [file join $tmp kelq-bench-$label-[pid]]]
  file delete -force $dir
  file mkdir $dir
  return $dir
}

# A memory figure of this process in MB from /proc: VmRSS (resident now)
# or VmHWM (the peak).
proc memoryMB {{field VmRSS}} {
  set in [open /proc/self/status]
  set status [read $in]
  close $in
  if {![regexp "$field:\\s+(\\d+) kB" $status -> kb]} { error "no $field in /proc/self/status" }
  expr {$kb / 1024.0}
}
proc residentMB {} { memoryMB VmRSS }

# N empty files dir/f000000.c ... in dir (made if needed); their paths.
proc makeFiles {dir n} {
  file mkdir $dir
  set names {}
  for {set i 0} {$i < $n} {incr i} {
    set name [format %s/f%06d.c $dir $i]
    close [open $name w]
    lappend names $name
  }
  return $names
}

proc showMB {mb} { format "%.1f MB" $mb }
