# Report lines from the CSV of the Google Benchmark programs (their
# median rows), read on standard input:
#   cas_write_bench ... | tclsh bench/gbench_report.tcl writer
#   kelq-bench-collections ... | tclsh bench/gbench_report.tcl collections SIZE
source [file join [file dirname [info script]] common.tcl]
lassign $argv kind size

set columns {}
set rows {}
while {[gets stdin line] >= 0} {
  set fields [split [string map {\" ""} $line] ,]
  if {[lindex $fields 0] eq "name"} {
    set columns $fields
    continue
  }
  set name [lindex $fields 0]
  if {![string match *_median $name]} continue
  regsub {(/manual_time)?_median$} $name {} name
  set row {}
  foreach c $columns v $fields { dict set row $c $v }
  dict set rows $name $row
}
# Microseconds of a row's real time.
proc rowUs {row} {
  set scale [dict get {ns 1e-3 us 1 ms 1e3 s 1e6} [dict get $row time_unit]]
  expr {[dict get $row real_time] * $scale}
}

switch -- $kind {
  writer {
    set sizes {}
    foreach name [dict keys $rows] {
      if {[regexp {^BM_CasWrite/(\d+)$} $name -> n]} { lappend sizes $n }
    }
    foreach n [lsort -integer $sizes] {
      set row [dict get $rows BM_CasWrite/$n]
      set ops [expr {int([dict get $row ops])}]
      # The writer's figure is the one its ratio is made of.
      set writerUs [expr {[dict get $row ns_per_op] * $ops * 1e-3}]
      report "writer alone, $n ops (bench/cas)" [showTime $writerUs $ops op] \
        [showTime [dict get $row plain_us] $ops op] [dict get $row ratio] "<= 5x"
    }
  }
  collections {
    set base [rowUs [dict get $rows BM_PlainListLrepeat/$size]]
    foreach {bm label goal} {
      BM_CollectionOptionAndBack          "collection of %d through an option, same list" "<= 5x"
      BM_CollectionOptionAndBackFreshList "collection of %d through an option, new list"  "<= 5x"
      BM_CollectionOptionAndBackAsList    "the same as a plain list (collections off)"     ""
    } {
      set us [rowUs [dict get $rows $bm/$size]]
      report [format $label $size] [showTime $us $size elem] "[showTime $base $size elem] lrepeat" \
        [expr {$us / $base}] $goal
    }
  }
}
