# The memory an opened solution of N host files keeps against the same
# model built by add_files, each measured in a fresh process of its own:
# the resident size it keeps after the call (VmRSS after less VmRSS
# before) and its peak during the call (VmHWM, reset just before, less
# VmRSS before). Median of REPS process pairs, run in turn. Run with the
# tool shell:
#   build-rel/host/shell/kelq bench/open_memory.tcl ?SIZES? ?REPS?
# The tool shell runs itself with "-child MODE FILE_LIST SOLUTION" for
# each measure; a child prints "kept peak" in kB.
source [file join [file dirname [info script]] common.tcl]

proc status {key} {
  set in [open /proc/self/status r]
  set text [read $in]
  close $in
  regexp -line "^$key:\\s+(\\d+) kB" $text -> kb
  return $kb
}

# Makes VmHWM start again from the present resident size.
proc resetPeak {} {
  set out [open /proc/self/clear_refs w]
  puts -nonewline $out 5
  close $out
}

proc child {mode listFile solution} {
  set in [open $listFile r]
  set names [split [string trimright [read $in] \n] \n]
  close $in
  if {$mode eq "built"} {
    file delete -force [file dirname $solution]
    korvane::create_solution -quiet -name [file rootname [file tail $solution]] \
      -dir [file dirname [file dirname $solution]]
  }
  set before [status VmRSS]
  resetPeak
  if {$mode eq "built"} {
    korvane::add_files -quiet $names
  } else {
    korvane::open_solution $solution
  }
  set kept [expr {[status VmRSS] - $before}]
  set peak [expr {[status VmHWM] - $before}]
  puts "$kept $peak"
}

if {[lindex $argv 0] eq "-child"} {
  child {*}[lrange $argv 1 end]
  exit 0
}

lassign $argv sizes reps
if {$sizes eq ""} { set sizes {20000 100000} }
if {$reps eq ""} { set reps 3 }
set shell [info nameofexecutable]
set script [file normalize [info script]]
set work [workDir openmem]

proc mb {kb} { format "%.1f MB" [expr {$kb / 1024.0}] }

foreach n $sizes {
  file mkdir $work/src$n
  set names {}
  for {set i 0} {$i < $n} {incr i} {
    set name [format %s/src%d/some/deeper/folder/source_file_%06d.cpp $work $n $i]
    lappend names $name
  }
  file mkdir [file dirname [lindex $names 0]]
  foreach name $names { close [open $name w] }
  set out [open $work/names$n w]
  puts $out [join $names \n]
  close $out
  # The solution both children work on: add_files writes it, open reads it.
  set sol $work/sol$n/s/s.spr
  set kept {built {} opened {}}
  set peak {built {} opened {}}
  for {set r 0} {$r < $reps} {incr r} {
    foreach mode {built opened} {
      lassign [exec $shell $script -child $mode $work/names$n $sol] k p
      dict lappend kept $mode $k
      dict lappend peak $mode $p
    }
  }
  set size [expr {[file size $sol] / 1024.0}]
  set kOpen [median [dict get $kept opened]]
  set kBuilt [median [dict get $kept built]]
  set pOpen [median [dict get $peak opened]]
  report [format "memory kept, opened %dk-file solution" [expr {$n / 1000}]] [mb $kOpen] "[mb $kBuilt] built" \
    [expr {double($kOpen) / $kBuilt}] "<= 1.2x"
  report [format "peak opening %dk files / kept + file (%.1f MB)" [expr {$n / 1000}] [expr {$size / 1024}]] \
    [mb $pOpen] [mb [expr {$kOpen + $size}]] [expr {$pOpen / ($kOpen + $size)}] "<= 1x"
  report "  the same peak / built + file" [mb $pOpen] [mb [expr {$kBuilt + $size}]] \
    [expr {$pOpen / ($kBuilt + $size)}] "<= 1x"
}
file delete -force $work
