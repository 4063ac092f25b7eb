# A long mixed session: for SECONDS seconds, rounds of solutions created
# and reopened, files, kernels (one of them an IP kernel from a container),
# binaries, compute units, listings with patterns and filters, collections
# held and dropped, properties with undo and redo, help texts and saves.
# The resident memory at the end against that at the half (goal: under 5%
# growth once the working set is steady). Run with the tool shell:
#   build-rel/host/shell/kelq bench/session.tcl ?SECONDS?
source [file join [file dirname [info script]] common.tcl]
lassign $argv seconds
if {$seconds eq ""} { set seconds 600 }

set work [workDir session]
cd $work
set hostFiles [makeFiles host 20]
set kernelFiles [makeFiles kern 4]
file mkdir kpqsrc
set out [open kpqsrc/kernel.xml w]
puts $out "<kernel><name>inner</name></kernel>"
close $out
korvane::debug::kpqcontainer -kpq_path $work/box.kpq -kernel_name inner -kernel_xml kpqsrc/kernel.xml

set commands 0
# Runs script, counting its commands as the call's words: one per line.
proc run {script} {
  incr ::commands [llength [split [string trim $script] \n]]
  uplevel #0 $script
}

# Four solutions, each made anew for four rounds, then reopened for four.
proc round {i} {
  set ::i $i
  set ::name s[expr {$i % 4}]
  if {$i % 8 < 4 || ![file exists $::work/$::name/$::name.spr]} {
    run {korvane::create_solution -quiet -name $::name -dir $::work -force}
  } else {
    run {korvane::open_solution $::work/$::name/$::name.spr}
  }
  run {
    catch {korvane::add_device -quiet [lindex [korvane::debug::get_dsas] 0]}
    korvane::add_files -quiet $::hostFiles
    set ::k [korvane::create_kernel -quiet k$::i -type c]
    korvane::add_files -quiet -kernel $::k $::kernelFiles
    set ::ip [korvane::create_kernel -quiet ip$::i -type ip]
    korvane::add_files -quiet -kernel $::ip $::work/box.kpq
    set ::b [korvane::create_opencl_binary -quiet b$::i]
    korvane::create_compute_unit -quiet -opencl_binary $::b -kernel $::k -name cu$::i
    korvane::create_compute_unit -quiet -opencl_binary $::b -kernel $::k -name cv$::i
    set ::held([expr {$::i % 16}]) [korvane::get_files -quiet]
    korvane::get_files -quiet -regexp {f00001[0-9]}
    korvane::get_files -quiet -filter {name =~ *f000003*}
    korvane::get_files -quiet -of_object $::k *.c
    korvane::get_files -quiet nosuch*
    set ::units [korvane::get_compute_units -of_object $::b cu*]
    korvane::get_kernels k$::i
    korvane::get_opencl_binary b$::i
    korvane::debug::get_filesets -quiet
    korvane::current_solution
    set_property kernel_flags -O2 $::k
    get_property kernel_flags $::k
    undo
    redo
    list_property [korvane::get_kernels k$::i]
    set_property library lib$::i $::held([expr {$::i % 16}])
    undo
    korvane::help -quiet
    korvane::debug::save_project
  }
  # One command per object, on objects a listing handed out.
  set_param tcl.disableCollections 1
  set files [korvane::get_files -quiet]
  foreach f $files { get_property name $f }
  set_param tcl.disableCollections 0
  incr ::commands [expr {[llength $files] + 3}]
  unset -nocomplain ::held([expr {($i + 8) % 16}])
}

set start [clock milliseconds]
set half [expr {$start + 500 * $seconds}]
set end [expr {$start + 1000 * $seconds}]
set first [residentMB]
set atHalf ""
for {set i 0} {[clock milliseconds] < $end} {incr i} {
  round $i
  if {$atHalf eq "" && [clock milliseconds] >= $half} {
    set atHalf [residentMB]
    set commandsAtHalf $commands
  }
}
set last [residentMB]
report [format "%d s mixed session (%d commands): memory" $seconds $commands] \
  "[showMB $last] at end" "[showMB $atHalf] at half" [format %.3fx [expr {$last / $atHalf}]] "<= 1.05x"
cd /
file delete -force $work
