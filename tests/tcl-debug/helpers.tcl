# Shared by the tcl-debug tests: the library under test, a scratch folder
# per test file, file fixtures and hand-made tar archives.
set ::lib $::env(KELQ_PIC_TASKS_LIB)
load $::lib

source [file join [file dirname [info script]] .. common solution_helpers.tcl]

# Writes text to a file below the scratch folder, making its folders.
proc writeFile {name text} {
  file mkdir [file dirname $name]
  set fh [open $name wb]; puts -nonewline $fh $text; close $fh
  return $name
}

proc readFile {name} {
  set fh [open $name rb]; set text [read $fh]; close $fh
  return $text
}

# Every file below dir (relative paths, sorted), and links as "path ->".
proc treeOf {dir} {
  set out {}
  foreach path [glob -nocomplain -directory $dir * .*] {
    set tail [file tail $path]
    if {$tail in {. ..}} continue
    if {[file type $path] eq "link"} { lappend out "$tail ->"; continue }
    if {[file isdirectory $path]} {
      foreach sub [treeOf $path] { lappend out $tail/$sub }
      lappend out $tail/
    } else {
      lappend out $tail
    }
  }
  lsort $out
}

# One 512-byte ustar header: type 0 file, 1 hard link, 2 symbolic link,
# 5 folder, 6 fifo. size is the size the header claims.
proc tarHeader {name size {type 0} {link {}}} {
  set h [binary format a100a8a8a8a12a12A8a1a100a6a2a32a32a8a8a155a12 \
    $name 0000644 0000000 0000000 [format %011o $size] 00000000000 "" $type $link \
    ustar 00 root root 0000000 0000000 "" ""]
  binary scan $h cu* bytes
  set sum [tcl::mathop::+ {*}$bytes]
  string replace $h 148 155 [binary format a8 "[format %06o $sum]\0 "]
}

# A file entry with its data, padded to whole blocks.
proc tarFile {name data} {
  set n [string length $data]
  return "[tarHeader $name $n][binary format a[expr {($n + 511) / 512 * 512}] $data]"
}

proc tarEnd {} { binary format a1024 "" }

proc manifestXml {kernels {version 1}} {
  set xml "<kpq_container><format_version>$version</format_version><kernels>"
  foreach k $kernels { append xml "<kernel><name>$k</name></kernel>" }
  append xml "</kernels></kpq_container>"
}

# A hand-made container: the manifest listing kernel k, its kernel.xml,
# then the given raw entries.
proc handMade {path entries {kernels k} {version 1}} {
  set data [tarFile kpq.xml [manifestXml $kernels $version]]
  foreach k $kernels { append data [tarFile kernels/$k/kernel.xml "<kernel/>"] }
  append data $entries [tarEnd]
  writeFile $path $data
}

# The kernel.xml fixture.
proc kernelXml {name} { writeFile fixtures/$name.xml "<kernel><name>$name</name></kernel>\n" }

proc kpq {args} { korvane::debug::kpqcontainer {*}$args }

# Runs script in the tool shell (which has set_param) in the scratch
# folder; returns what it printed, trimmed.
testConstraint haveShell [expr {[info exists ::env(KELQ_SHELL)] && [file executable $::env(KELQ_SHELL)]}]
proc inShell {script} {
  set file [file join $::scratch shell-[incr ::shellRuns].tcl]
  writeFile $file $script
  string trim [exec $::env(KELQ_SHELL) $file]
}
