# Demo for the tool shell: kelq demo/solution.tcl WORKDIR
# Builds a solution with a host program and kernels, gives it a device
# through its dsas property, sets and lists properties, compiles and runs
# the host program in CPU emulation (keeping runs), reports the estimate,
# packs a kernel object container, shows a few refused mistakes and reopens
# the solution.
if {$argc != 1} {
  puts stderr "usage: kelq demo/solution.tcl WORKDIR"
  exit 2
}
set workdir [lindex $argv 0]
file mkdir $workdir
cd $workdir

proc section {title} { puts "\n== $title" }
proc writeFile {name text} {
  file mkdir [file dirname $name]
  set fh [open $name w]; puts $fh $text; close $fh
}

set cmds [lsort [concat [info commands ::korvane::*] [info commands ::korvane::debug::*]]]
puts "[llength $cmds] commands; korvane::help lists them, and each takes -help:"
korvane::create_solution -help

section "a solution with a host program and two kernels in $workdir"
writeFile src/host.cpp {#include <cstdio>
#include <cstdlib>
int main(int argc, char **argv) {
  const char *flow = std::getenv("KELQ_FLOW");
  std::printf("host program in the %s flow\n", flow ? flow : "?");
  for (int i = 1; i < argc; ++i)
    std::printf("  word %d: %s\n", i, argv[i]);
  return 0;
}}
writeFile src/vadd.h {#define N 1024}
writeFile src/vmul.c {void vmul(int *a, int *b, int *c) { for (int i = 0; i < 1024; ++i) c[i] = a[i] * b[i]; }}
writeFile src/vadd.cl {__kernel void vadd(__global int *a, __global int *b, __global int *c) { int i = get_global_id(0); c[i] = a[i] + b[i]; }}
set solution [korvane::create_solution -name demo -dir . -force]
puts "solution: $solution"
puts "host files: [korvane::add_files src/host.cpp src/vadd.h]"
set vmul [korvane::create_kernel vmul -type c]
set vadd [korvane::create_kernel vadd -type clc]
puts "kernels: $vmul $vadd"
korvane::add_files -kernel $vmul src/vmul.c src/vadd.h
korvane::add_files -kernel $vadd src/vadd.cl
puts "next: an OpenCL C file given to the C kernel vmul; the command warns and still takes it"
korvane::add_files -kernel $vmul src/vadd.cl
set binary [korvane::create_opencl_binary bin1]
puts "binary: $binary"
puts "compute units: [korvane::create_compute_unit -opencl_binary $binary -kernel $vmul -name vmul_1]\
 [korvane::create_compute_unit -opencl_binary bin1 -kernel $vadd -name vadd_1]"

section "properties"
set_property dsas nimbra:tk200:quad_dma:2.1 $solution
puts "device (dsas): [get_property dsas $solution]"
puts "kernel properties: [list_property $vadd]"
set_property kernel_flags -O3 $vadd
set_property profile_type stream $vadd
set_property region pr0 $binary
set_property library mathlib [korvane::get_files -of_object $vmul]
puts "vadd: flags [get_property kernel_flags $vadd], profile [get_property profile_type $vadd]"
puts "files in library mathlib: [korvane::get_files -filter {library == mathlib}]"
catch {set_property profile_type fast $vadd} msg
puts "a profile type that does not exist -> $msg"

section "CPU emulation of the host program, with runs kept"
set_param compiler.enableDremcRuns true
korvane::compile_emulation -flow cpu
korvane::run_emulation -flow cpu -args {hello "two words"}
puts [korvane::report_estimate -return_string]
puts "runs: [korvane::debug::get_runs]"
puts -nonewline [korvane::debug::get_run_status]

section "a kernel object container"
korvane::debug::generate_kernel_info -opencl_binary bin1 -kernel $vadd
writeFile ip/top.v "module top; endmodule"
set info demo/build/kernel_info/bin1/vadd/kernel.xml
korvane::debug::kpqcontainer -kpq_path vadd.kpq -kernel_name vadd -kernel_xml $info -ip_directory ip -cpu_sources src/vadd.cl
puts "kernels in vadd.kpq: [korvane::debug::kpqcontainer -kpq_path vadd.kpq -list_kernels]"
puts "devices matching nimbra:*:*:*: [korvane::debug::get_dsas -vbnv nimbra:*:*:*]"

section "mistakes are refused with the command's own text"
foreach words {
  {korvane::create_solution -name demo}
  {korvane::create_kernel vmul}
  {korvane::create_kernel rtl1 -type rtl}
  {korvane::add_files src/missing.c}
  {korvane::create_compute_unit -opencl_binary nosuch -kernel $vadd -name x}
  {korvane::compile_emulation -flow system}
} {
  catch $words msg
  puts "$words\n  -> [string trimright $msg]"
}

section "reopening demo/demo.spr"
korvane::debug::save_project
korvane::open_solution demo/demo.spr
puts "current solution: [korvane::current_solution]"
foreach {what words} {
  {host files}          {korvane::get_files -host}
  {files of vmul}       {korvane::get_files -of_object [korvane::get_kernels vmul]}
  {files of vadd}       {korvane::get_files -of_object [korvane::get_kernels vadd]}
  {opencl binary}       {korvane::get_opencl_binary bin1}
  {its compute units}   {korvane::get_compute_units -of_object bin1}
  {device}              {get_property dsas [korvane::current_solution]}
  {vadd's flags}        {get_property kernel_flags [korvane::get_kernels vadd]}
} {
  puts "$what: [eval $words]"
}
puts "\ndemo done: a solution built, given a device, its properties set, its host program run in CPU emulation, a container packed, and all of it read back"
