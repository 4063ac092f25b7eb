# Demo for the tool shell: kelq demo/solution.tcl WORKDIR
# Lists the commands the extension brings in, shows a command's help and
# drives what the commands can do so far.
if {$argc != 1} {
  puts stderr "usage: kelq demo/solution.tcl WORKDIR"
  exit 2
}
set workdir [lindex $argv 0]
file mkdir $workdir
cd $workdir

set cmds [lsort [concat [info commands ::korvane::*] [info commands ::korvane::debug::*]]]
puts "[llength $cmds] commands:"
foreach c $cmds { puts "  $c" }

puts "\nParameters:"
foreach p {tcl.disableCollections project.defaultLibrary} {
  puts "  $p = [get_param $p]"
}

puts ""
korvane::create_solution -help

# Every command parses its words; those whose work is not built yet say so.
foreach words {
  {korvane::create_solution -name demo -dir .}
  {korvane::map_connect -list}
  {korvane::get_files -nosuch}
} {
  if {[catch $words msg]} {
    puts "$words: error: $msg"
  } else {
    puts "$words: ok $msg"
  }
}
