# Shared by the tcl-values tests: loads the extension and the test-only
# helpers, and gives each file a scratch folder for its solutions.
package require tcltest 2
namespace import ::tcltest::*
load $::env(KELQ_PIC_TASKS_LIB)
load $::env(KELQ_VALUES_TEST_LIB) Kelq_values_test

set ::scratch [file join [pwd] scratch-[file rootname [file tail [info script]]]-[pid]]
file mkdir $::scratch

# A fresh solution with kernels k1 k2, binary b1 holding compute units cu1
# cu2, run r1 and file set fs1; returns the solution object.
proc freshSolution {name} {
  set s [kelqtest::model solution $name $::scratch]
  kelqtest::model kernel k1
  kelqtest::model kernel k2
  set b [kelqtest::model binary b1]
  kelqtest::model cu $b [kelqtest::model kernel k1] cu1
  kelqtest::model cu $b [kelqtest::model kernel k2] cu2
  kelqtest::model run r1
  kelqtest::model fileset fs1
  return $s
}

proc cleanupScratch {} { file delete -force $::scratch }

# Runs script and returns what C code printed to stdout meanwhile.
namespace eval capture {
  variable text ""
  proc initialize {h mode} { return {initialize finalize write} }
  proc finalize {h} {}
  proc write {h data} { variable text; append text $data; return "" }
  namespace export initialize finalize write
  namespace ensemble create
}
proc captureStdout {script} {
  set capture::text ""
  chan push stdout ::capture
  try {
    uplevel 1 $script
  } finally {
    chan pop stdout
  }
  return $capture::text
}
