# CALLS single-file add_files calls on a solution of FILES host files
# against one call adding CALLS files to a solution of the same size. Each
# side runs once (a run rewrites the solution many times); the single calls
# stop after BUDGET seconds and the rest is counted at the mean time of the
# calls made, which the line marks "est.". Run with the tool shell:
#   build-rel/host/shell/kelq bench/add_files_single.tcl ?FILES? ?CALLS? ?BUDGET?
source [file join [file dirname [info script]] common.tcl]
lassign $argv count calls budget
if {$count eq ""} { set count 100000 }
if {$calls eq ""} { set calls 1000 }
if {$budget eq ""} { set budget 60 }

set work [workDir addfiles]
cd $work
file mkdir base one single
set base [makeFiles base $count]
set oneNames [makeFiles one $calls]
set singleNames [makeFiles single $calls]

korvane::create_solution -quiet -name one -dir $work/sol1
korvane::add_files -quiet $base
set tOne [usec { korvane::add_files -quiet $oneNames }]

korvane::create_solution -quiet -name single -dir $work/sol2
korvane::add_files -quiet $base
set made 0
set tSingle 0
set deadline [expr {[clock milliseconds] + 1000 * $budget}]
foreach name $singleNames {
  incr tSingle [usec { korvane::add_files -quiet $name }]
  incr made
  if {[clock milliseconds] > $deadline} break
}
set mark ""
if {$made < $calls} {
  set tSingle [expr {$tSingle * double($calls) / $made}]
  set mark [format " (est. from %d)" $made]
}
report [format "%d single add_files on %dk files%s" $calls [expr {$count / 1000}] $mark] \
  [showTime $tSingle] [showTime $tOne] [expr {double($tSingle) / $tOne}] "<= 10x"
cd /
file delete -force $work
