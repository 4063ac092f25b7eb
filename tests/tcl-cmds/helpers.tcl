# Shared by the tcl-cmds tests: the library under test, a scratch folder
# per test file, small file fixtures and a capture of printed messages.
package require tcltest 2
namespace import ::tcltest::*

set ::lib $::env(KELQ_PIC_TASKS_LIB)
load $::lib

# Every test file works in its own empty folder, removed at the end.
set ::scratch [file normalize [file join [pwd] scratch-[file rootname [file tail $::testFile]]-[pid]]]
file delete -force $::scratch
file mkdir $::scratch
cd $::scratch

proc cleanupScratch {} {
  cd [file dirname $::scratch]
  file delete -force $::scratch
}

# Creates empty files (and their folders) below the scratch folder.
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

# Channel transform that collects everything written to stdout, where the
# message manager prints.
namespace eval capture {
  variable text ""
  proc initialize {h mode} { return {initialize finalize write} }
  proc finalize {h} {}
  proc write {h data} { variable text; append text $data; return "" }
  namespace export *
  namespace ensemble create
}

# Runs script; returns {code result printedLines}.
proc run {script} {
  set capture::text ""
  flush stdout
  chan push stdout capture
  set code [catch {uplevel 1 $script} res]
  flush stdout
  chan pop stdout
  return [list $code $res [split [string trimright $capture::text \n] \n]]
}

# The printed message lines of a run with the given id ("60-437").
proc messages {lines id} {
  lsearch -all -inline $lines "*\[$id\]*"
}

# A fresh open solution named name in the scratch folder.
proc freshSolution {{name sol}} {
  korvane::create_solution -name $name -force
}
