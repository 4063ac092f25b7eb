# Shared by the tcl-cmds tests: the library under test, a scratch folder
# per test file, small file fixtures and a capture of printed messages.
set ::lib $::env(KELQ_PIC_TASKS_LIB)
load $::lib

source [file join [file dirname [info script]] .. common solution_helpers.tcl]

# The printed message lines of a run with the given id ("60-437").
proc messages {lines id} {
  lsearch -all -inline $lines "*\[$id\]*"
}

# A fresh open solution named name in the scratch folder.
proc freshSolution {{name sol}} {
  korvane::create_solution -name $name -force
}

# A kernel object container at path holding one kernel named inner, whose
# kernel.xml is made in the folder kpqsrc.
proc makeKpq {path} {
  file mkdir kpqsrc [file dirname $path]
  set fh [open kpqsrc/kernel.xml w]; puts $fh "<kernel><name>inner</name></kernel>"; close $fh
  file delete $path
  korvane::debug::kpqcontainer -kpq_path $path -kernel_name inner -kernel_xml kpqsrc/kernel.xml
}
