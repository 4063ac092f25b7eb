# Shared by the property tests, which run inside the tool shell (it has the
# library loaded and adds the property commands): a scratch folder, small
# file fixtures, captured messages and scripts run in a new shell process.
source [file join [file dirname [info script]] .. common solution_helpers.tcl]

# The printed message lines with the given id ("60-382").
proc messages {lines id} {
  lsearch -all -inline $lines "*\[$id\]*"
}

# Runs script in a new shell process in the scratch folder; returns what
# it printed. The script sees the solution file's path in $spr.
proc inNewProcess {spr script} {
  set file [file join $::scratch newprocess.tcl]
  set f [open $file w]
  puts $f [list set spr $spr]
  puts $f $script
  close $f
  string trimright [exec $::env(KELQ_SHELL) $file] \n
}

# The solution file's bytes, to show that a refused change wrote nothing.
proc fileBytes {path} {
  set f [open $path rb]
  set data [read $f]
  close $f
  return $data
}
