# Memory of the solutions a session opens in turn: the resident memory
# after opening a solution of FILES host files, another one and the first
# again ROUNDS times, against that of the first alone (opened twice, so
# that both figures follow the freeing of a solution); then, each in a
# process of its own with the solution open, the peak memory of
# `create_solution -force` over it against that of opening it again. Run
# with the tool shell:
#   build-rel/host/shell/kelq bench/solution_rounds.tcl ?FILES? ?ROUNDS?
source [file join [file dirname [info script]] common.tcl]
set shell [info nameofexecutable]
set script [info script]

# Child processes: make the two solutions, or report one step's peak.
switch -- [lindex $argv 0] {
  make {
    lassign $argv - work count
    set names [makeFiles $work/src $count]
    foreach s {a b} {
      korvane::create_solution -quiet -name $s -dir $work
      korvane::add_files -quiet $names
    }
    exit 0
  }
  open-peak {
    lassign $argv - dir name
    korvane::open_solution $dir/$name/$name.spr
    korvane::open_solution $dir/$name/$name.spr
    puts [memoryMB VmHWM]
    exit 0
  }
  force-peak {
    lassign $argv - dir name
    korvane::open_solution $dir/$name/$name.spr
    korvane::create_solution -quiet -name $name -dir $dir -force
    puts [memoryMB VmHWM]
    exit 0
  }
}

lassign $argv count rounds
if {$count eq ""} { set count 100000 }
if {$rounds eq ""} { set rounds 3 }
set work [workDir rounds]
exec $shell $script make $work $count

# Opened twice, one solution is in memory after another was freed, as at
# the end of the rounds.
korvane::open_solution $work/a/a.spr
korvane::open_solution $work/a/a.spr
set one [residentMB]
for {set r 0} {$r < $rounds} {incr r} {
  korvane::open_solution $work/b/b.spr
  korvane::open_solution $work/a/a.spr
}
set after [residentMB]
report "open $count-file solutions a, b, a x$rounds: memory" [showMB $after] "[showMB $one] (a alone)" \
  [expr {$after / $one}] "<= 1.1x"

# With the solution open, as in a session: the forced create reads the old
# file to find what to remove, the open reads it to replace it.
set openPeak [exec $shell $script open-peak $work a]
set forcePeak [exec $shell $script force-peak $work a]
report "create_solution -force over open $count files: peak" [showMB $forcePeak] "[showMB $openPeak] (reopen)" \
  [expr {$forcePeak / $openPeak}] "<= 1x"
file delete -force $work
