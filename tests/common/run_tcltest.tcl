# Runs one tcltest file and exits non-zero when any case failed, the file
# raised an error, or no case ran at all. tcltest's own cleanupTests prints
# the counts but leaves the exit status at zero, so the counts are taken
# just before it resets them.
package require tcltest 2

set testFile [lindex $argv 0]
set argv [lrange $argv 1 end]
set ::kelqRun {total 0 failed 0}

rename ::tcltest::cleanupTests ::tcltest::kelqCleanupTests
proc ::tcltest::cleanupTests {args} {
  dict incr ::kelqRun total $::tcltest::numTests(Total)
  dict incr ::kelqRun failed $::tcltest::numTests(Failed)
  uplevel 1 [list ::tcltest::kelqCleanupTests {*}$args]
}

if {[catch {uplevel #0 [list source $testFile]} err opts]} {
  puts stderr "error in $testFile: [dict get $opts -errorinfo]"
  exit 2
}
if {[dict get $::kelqRun total] == 0} {
  puts stderr "no test ran in $testFile (cleanupTests not called?)"
  exit 3
}
exit [expr {[dict get $::kelqRun failed] > 0 ? 1 : 0}]
