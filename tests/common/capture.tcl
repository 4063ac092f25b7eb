# Channel transform that collects everything written to stdout, where the
# message manager and the help texts print. Push it with
# `chan push stdout capture`; the text is in $capture::text.
namespace eval capture {
  variable text ""
  proc initialize {h mode} { return {initialize finalize write} }
  proc finalize {h} {}
  proc write {h data} { variable text; append text $data; return "" }
  namespace export *
  namespace ensemble create
}
