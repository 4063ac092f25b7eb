# Channel transform that collects everything written to stdout, where the
# message manager and the help texts print. Push it with
# `chan push stdout capture`; the text is in $capture::text. `printed` and
# `run` below wrap a script in it.
namespace eval capture {
  variable text ""
  proc initialize {h mode} { return {initialize finalize write} }
  proc finalize {h} {}
  proc write {h data} { variable text; append text $data; return "" }
  namespace export *
  namespace ensemble create
}

# Runs script in the frame of the caller's caller with stdout collected;
# returns {code result text}. The transform is popped on every path.
proc capture::collect {script} {
  variable text ""
  flush stdout
  chan push stdout capture
  set code [catch {uplevel 2 $script} res]
  flush stdout
  chan pop stdout
  return [list $code $res $text]
}

# What script printed to stdout; an error of the script passes on.
proc printed {script} {
  lassign [capture::collect $script] code res text
  if {$code == 1} { return -code error $res }
  return $text
}

# Runs script; returns {code result printedLines}.
proc run {script} {
  lassign [capture::collect $script] code res text
  return [list $code $res [split [string trimright $text \n] \n]]
}
