# open_solution of a solution of N host files against reading the same
# file and parsing it into a document tree with the in-place parser of
# Boost's property tree (bench::xml_parse), interleaved, median of REPS;
# then the time per file at the largest size against that at the size
# before. Run with the tool shell:
#   build-rel/host/shell/kelq bench/open_solution.tcl SOLUTION_LIB ?SIZES? ?REPS?
source [file join [file dirname [info script]] common.tcl]
lassign $argv solutionLib sizes reps
if {$sizes eq ""} { set sizes {10000 100000} }
if {$reps eq ""} { set reps 7 }
load $solutionLib Kelq_bench_solution

set work [workDir open]
set perFile {}
foreach n $sizes {
  file mkdir $work/src$n
  set names {}
  for {set i 0} {$i < $n} {incr i} {
    set name [format %s/src%d/source_file_%06d.cpp $work $n $i]
    close [open $name w]
    lappend names $name
  }
  korvane::create_solution -quiet -name s$n -dir $work/sol
  korvane::add_files -quiet $names
  set sol $work/sol/s$n/s$n.spr
  korvane::open_solution $sol
  bench::xml_parse $sol
  lassign [interleavedRatios $reps {korvane::open_solution $sol} {bench::xml_parse $sol}] tOpen tParse ratio low high
  report [format "open_solution of %dk files (%.1f MB)" [expr {$n / 1000}] [expr {[file size $sol] / 1e6}]] \
    [showTime $tOpen] [showTime $tParse] [spreadRatio $ratio $low $high] "<= 2x"
  dict set perFile $n [expr {double($tOpen) / $n}]
}
reportGrowth open_solution $perFile $sizes file "<= 1.2x (linear)"
file delete -force $work
