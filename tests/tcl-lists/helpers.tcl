# Shared by the tcl-lists tests: the library and the test helpers, a
# scratch folder per test file, and the fixture solution.
load $::env(KELQ_PIC_TASKS_LIB)
load $::env(KELQ_LISTS_TEST_LIB) Kelq_lists_test

source [file join [file dirname [info script]] .. common solution_helpers.tcl]

# File objects as paths below the scratch folder.
proc rel {files} {
  lmap f $files { string range $f [string length $::scratch/] end }
}


# The fixture: a solution "sol" whose host set holds sources of each kind,
# files in a subfolder and files whose names carry Tcl metacharacters; a
# clc kernel k1 whose set shares the header; a kernel k2 without files.
# The host set comes first in the solution's order.
set ::hostFiles [list src/main.c src/util.cpp src/defs.h src/pkg.kpq src/sub/helper.c \
                   src/sub/Main.c {src/[exit].c} {src/$x.c}]
set ::kernelFiles [list src/vadd.cl src/defs.h]
proc fixture {} {
  touch {*}$::hostFiles {*}$::kernelFiles
  korvane::create_solution -quiet -name sol -force
  korvane::add_files -quiet $::hostFiles
  set ::k1 [korvane::create_kernel -quiet -type clc k1]
  korvane::add_files -quiet -kernel $::k1 $::kernelFiles
  set ::k2 [korvane::create_kernel -quiet k2]
}
