# Shared by the Tcl tests that work on solutions: a scratch folder per test
# file, small file fixtures, error texts and a capture of stdout. Source it
# after loading the libraries under test.
package require tcltest 2
namespace import ::tcltest::*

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

source [file join [file dirname [info script]] capture.tcl]
