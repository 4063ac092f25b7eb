# Simulated cycles per second of the generated models (a pipelined loop, a
# sequential loop, a loop with calls) against hand-written SystemC models
# of the same computation, each model a process of cas_model_bench of its
# own, interleaved, median of REPS. SCALE multiplies the runs of each model
# (1: a few tenths of a second a model). Run with tclsh:
#   tclsh bench/model_sim.tcl CAS_MODEL_BENCH ?REPS? ?SCALE?
source [file join [file dirname [info script]] common.tcl]
lassign $argv bench reps scale
if {$reps eq ""} { set reps 5 }
if {$scale eq ""} { set scale 1 }
set env(SYSTEMC_DISABLE_COPYRIGHT_MESSAGE) 1

# Runs of each model at scale 1: the polling models simulate about a
# hundred times fewer cycles a second than the others.
set runs {pipe 20000 pipe-hand 20000 seq 10000 seq-hand 10000
          call 100 call-hand 10000 call-hand-poll 100}

# One simulation of a model: a dict of its cycles/s, cycles/run, steps/run.
# A wrong result ends the benchmark with the bench's message.
proc simulate {model} {
  global bench runs scale
  set n [expr {max(1, int([dict get $runs $model] * $scale))}]
  set line [exec $bench $n $model]
  set figures {}
  foreach key {cycles/s cycles/run steps/run} {
    if {![regexp "(\[0-9.\]+) $key" $line -> value]} {
      error "cas_model_bench $model: no $key in '$line'"
    }
    dict set figures $key $value
  }
  return $figures
}

# Median figures of each model, the models of one pair run in turn (the
# hand call model is the baseline of two pairs and has the samples of both).
set median {}
foreach {project baseline} {pipe pipe-hand seq seq-hand call call-hand call-hand-poll call-hand} {
  set p {}
  set b {}
  for {set i 0} {$i < $reps} {incr i} {
    lappend p [simulate $project]
    lappend b [simulate $baseline]
  }
  foreach model [list $project $baseline] samples [list $p $b] {
    foreach key {cycles/s cycles/run steps/run} {
      set values {}
      foreach s $samples { lappend values [dict get $s $key] }
      dict lappend median $model.$key {*}$values
    }
  }
}
proc figure {model key} { median [dict get $::median $model.$key] }

proc showRate {rate} {
  if {$rate >= 1e6} { return [format "%.2f M cycles/s" [expr {$rate / 1e6}]] }
  format "%.1f k cycles/s" [expr {$rate / 1e3}]
}

# The ratio is the baseline's rate over the project's: how many times
# longer the project takes to simulate a cycle.
proc rateLine {label project baseline} {
  set p [figure $project cycles/s]
  set b [figure $baseline cycles/s]
  report $label [showRate $p] [showRate $b] [expr {double($b) / $p}] report
}
rateLine "pipelined loop model (bench/casmodel)" pipe pipe-hand
rateLine "sequential loop model, 3 states an element" seq seq-hand
rateLine "model with calls, 10 calls a run" call call-hand
rateLine "  hand model with the calls' polling waits" call-hand-poll call-hand
rateLine "  model with calls vs that polling hand model" call call-hand-poll
set ps [expr {double([figure call steps/run]) / [figure call cycles/run]}]
set bs [expr {double([figure call-hand steps/run]) / [figure call-hand cycles/run]}]
report "  time steps a cycle, model with calls" [format "%.1f steps" $ps] [format "%.1f steps" $bs] \
  [expr {$ps / $bs}] report
