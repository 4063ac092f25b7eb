# Shared by the tcl-lists tests: the library and the test helpers, a
# scratch folder per test file, and the fixture solution.
package require tcltest 2
namespace import ::tcltest::*

load $::env(KELQ_PIC_TASKS_LIB)
load $::env(KELQ_LISTS_TEST_LIB) Kelq_lists_test

set ::scratch [file normalize [file join [pwd] scratch-[file rootname [file tail $::testFile]]-[pid]]]
file delete -force $::scratch
file mkdir $::scratch
cd $::scratch

proc cleanupScratch {} {
  cd [file dirname $::scratch]
  file delete -force $::scratch
}

proc touch {args} {
  foreach name $args {
    file mkdir [file dirname $name]
    close [open $name w]
  }
}

# The error text of a script, or "no error: <result>".
proc errorOf {script} {
  if {[catch {uplevel 1 $script} msg]} { return $msg }
  return "no error: $msg"
}

# File objects as paths below the scratch folder.
proc rel {files} {
  lmap f $files { string range $f [string length $::scratch/] end }
}

# What a script printed to stdout (where the message manager prints).
namespace eval capture {
  variable text ""
  proc initialize {h mode} { return {initialize finalize write} }
  proc finalize {h} {}
  proc write {h data} { variable text; append text $data; return "" }
  namespace export *
  namespace ensemble create
}
proc printed {script} {
  set capture::text ""
  flush stdout
  chan push stdout capture
  set code [catch {uplevel 1 $script} res]
  flush stdout
  chan pop stdout
  if {$code == 1} { return -code error $res }
  return $capture::text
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
