# Demo for the tool shell: kelq demo/solution.tcl WORKDIR
# Lists the commands the extension brings in, shows a command's help, builds
# a solution with sources, kernels, a binary and compute units, and reopens
# it.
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

# A solution in the work folder: host and kernel sources, a C and an
# OpenCL C kernel, a binary with two compute units.
puts "\n== building a solution in $workdir"
foreach {name text} {
  src/host.cpp {int main() { return 0; }}
  src/vadd.h   {#define N 1024}
  src/vmul.c   {void vmul(int *a, int *b, int *c) { for (int i = 0; i < 1024; ++i) c[i] = a[i] * b[i]; }}
  src/vadd.cl  {__kernel void vadd(__global int *a, __global int *b, __global int *c) { int i = get_global_id(0); c[i] = a[i] + b[i]; }}
} {
  file mkdir [file dirname $name]
  set fh [open $name w]; puts $fh $text; close $fh
}
set solution [korvane::create_solution -name demo -dir . -force]
puts "solution: $solution"
puts "host files: [korvane::add_files src/host.cpp src/vadd.h]"
set vmul [korvane::create_kernel vmul -type c]
set vadd [korvane::create_kernel vadd -type clc]
puts "kernels: $vmul $vadd"
korvane::add_files -kernel $vmul src/vmul.c src/vadd.h
korvane::add_files -kernel $vadd src/vadd.cl
# A C kernel given an OpenCL C file warns and still takes it.
korvane::add_files -kernel $vmul src/vadd.cl
set binary [korvane::create_opencl_binary bin1]
puts "binary: $binary"
puts "compute units: [korvane::create_compute_unit -opencl_binary $binary -kernel $vmul -name vmul_1]\
 [korvane::create_compute_unit -opencl_binary bin1 -kernel $vadd -name vadd_1]"

# Mistakes are refused with the command's own text.
foreach words {
  {korvane::create_solution -name demo}
  {korvane::create_kernel vmul}
  {korvane::create_kernel rtl1 -type rtl}
  {korvane::add_files src/missing.c}
  {korvane::create_compute_unit -opencl_binary nosuch -kernel $vadd -name x}
  {korvane::add_device -vbnv vendor:board:name:1.0 -name name}
} {
  catch $words msg
  puts "$words\n  -> [string trimright $msg]"
}

# Reopen the saved solution and show what it holds.
puts "\n== reopening demo/demo.spr"
korvane::open_solution demo/demo.spr
puts "current solution: [korvane::current_solution]"
puts "host files again (already there, nothing added): \{[korvane::add_files -quiet src/host.cpp]\}"
set listed 1
foreach {what words} {
  {host files}          {korvane::get_files -host}
  {kernel vmul}         {korvane::get_kernels vmul}
  {its files}           {korvane::get_files -of_object [korvane::get_kernels vmul]}
  {kernel vadd}         {korvane::get_kernels vadd}
  {its files}           {korvane::get_files -of_object [korvane::get_kernels vadd]}
  {opencl binary}       {korvane::get_opencl_binary bin1}
  {its compute units}   {korvane::get_compute_units -of_object bin1}
} {
  if {[catch $words msg]} {
    set listed 0
    break
  }
  puts "$what: $msg"
}
if {!$listed} {
  # Until the listing commands are built, the saved file shows the rest.
  set fh [open demo/demo.spr]; set spr [read $fh]; close $fh
  puts "solution file:\n$spr"
}
