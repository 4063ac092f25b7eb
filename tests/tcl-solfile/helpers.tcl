# Shared by the tcl-solfile tests: the library under test, a scratch folder
# per test file and small file fixtures.
set ::lib $::env(KELQ_PIC_TASKS_LIB)
load $::lib

source [file join [file dirname [info script]] .. common solution_helpers.tcl]

proc slurp {file} {
  set fh [open $file rb]
  set text [read $fh]
  close $fh
  return $text
}

proc spit {file text} {
  file mkdir [file dirname $file]
  set fh [open $file wb]
  puts -nonewline $fh $text
  close $fh
}
