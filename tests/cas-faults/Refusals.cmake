# cmake -DDRIVER=<cas-write> -DREFUSED=<folder of refused designs> -DWORK=<folder> -P Refusals.cmake
# Designs a model cannot be made of, and output that cannot be written: each
# is refused with exit status 1, a message naming the file and the place,
# and the output folder as it was before (or not made at all).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/out")
file(WRITE "${WORK}/out/keep.txt" "untouched")

function(expect_refusal design needle)
  execute_process(COMMAND "${DRIVER}" "${design}" "${WORK}/out"
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "${design}: exit status ${rc}, expected 1 (${err})")
  endif()
  get_filename_component(name "${design}" NAME)
  foreach(part "${name}: " "${needle}")
    string(FIND "${err}" "${part}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${design}: message '${err}' lacks '${part}'")
    endif()
  endforeach()
  file(GLOB left RELATIVE "${WORK}/out" "${WORK}/out/*" "${WORK}/out/.*")
  if(NOT left STREQUAL "keep.txt")
    message(FATAL_ERROR "${design}: the output folder changed: ${left}")
  endif()
endfunction()

# Writes a design of one function f whose single port has the type text
# `type` and whose operations are `ops` (a JSON list).
function(write_design path type)
  file(WRITE "${path}" "{\"format\": \"kelq-design\", \"version\": 1, \"functions\": [{\"name\": \"f\", \"states\": 1,
  \"ports\": [{\"name\": \"p\", \"type\": ${type}}], \"blocks\": [{\"name\": \"e\", \"ops\": [{\"op\": \"ret\"}]}]}]}")
endfunction()

set(R "${REFUSED}")
expect_refusal("${R}/twocalls.json"
  "/functions/1/blocks/0/ops/2: calls 'lin' with another value for its port 'a' than the call at /functions/1/blocks/0/ops/1")
expect_refusal("${R}/portdirect.json" "/functions/0/blocks/0/ops/0/args/0: the port 'a' cannot be an operand of mul")
expect_refusal("${R}/mixedtypes.json" "/functions/0/blocks/0/ops/2/args/1: the operand is i16; add needs i32")
expect_refusal("${R}/fifotowire.json"
  "/functions/1/blocks/0/ops/0/args/0: passes the fifo port 'q' to the wire port 'a' of 'twice'")
# A call without a fixed latency completing while a pipelined callee's call
# is under way: the caller would miss the pipelined callee's done.
expect_refusal("${R}/pipewait.json"
  "/functions/2/blocks/0/ops/1: the call of 'slow', which has no fixed latency, completes in state 2 while the call of the pipelined 'piped' at /functions/2/blocks/0/ops/0 is under way")
# Transitions a pipeline's model cannot take: back inside it other than
# from its last state to its head, out of it other than from its exit
# state, into it other than at its head.
expect_refusal("${R}/pipeinner.json"
  "/functions/0/transitions/3: the transition from state 4 to state 3 goes from depth 2 to depth 1 of pipeline 0")
expect_refusal("${R}/pipeleave.json"
  "/functions/0/transitions/5: the transition from state 3 to state 5 leaves pipeline 0 from depth 1, not from its exit state")
expect_refusal("${R}/pipeenter.json"
  "/functions/0/transitions/0: the transition from state 1 to state 3 enters pipeline 0 at depth 1")
# A FIFO read, which may wait for its word, while a pipelined callee's
# call is under way.
expect_refusal("${R}/pipefifo.json"
  "/functions/1/blocks/0/ops/1: reads a FIFO in state 2 while the call of the pipelined 'piped' at /functions/1/blocks/0/ops/0 is under way")
expect_refusal("${R}/pipefifowrite.json"
  "/functions/1/blocks/0/ops/2: writes a FIFO in state 2 while the call of the pipelined 'piped' at /functions/1/blocks/0/ops/0 is under way")
expect_refusal("${R}/busport.json" "/functions/0/ports/1: the model writer cannot model a port on a bus interface")
expect_refusal("${R}/nametype.json" "/name: expected a string")
expect_refusal("${R}/voidpointer.json" "/functions/0/blocks/0/ops/0: a pointer result needs a non-void")
expect_refusal("${R}/notop.json" "/top: no function named 'missing'")
expect_refusal("${R}/recursion.json" "/functions/1/blocks/0/ops/0: recursive calls are not synthesisable")
expect_refusal("${R}/counterclass.json"
  "/functions/1/name: function 'a_cnt_b' has the class name Vuro_Sim_a_cnt_b, which is the FIFO write counter")
# Structures a model holds only as their fields: a select or a phi of
# structures, a FIFO of them, and the success flags of non-blocking accesses.
expect_refusal("${R}/structselect.json" "/functions/2/blocks/0/ops/4: a structure made by select cannot be modelled")
expect_refusal("${R}/structphi.json" "/functions/1/blocks/2/ops/0: a structure made by phi cannot be modelled")
expect_refusal("${R}/structfifo.json" "/functions/0/ports/0: a port of a structure cannot be modelled")
expect_refusal("${R}/nbreadflag.json"
  "/functions/0/blocks/0/ops/0: a non-blocking read with a success flag cannot be modelled")
expect_refusal("${R}/nbwriteflag.json"
  "/functions/0/blocks/0/ops/0: a non-blocking write with a success flag cannot be modelled")
expect_refusal("${R}/hostcast514.json" "/functions/0/blocks/0/ops/1: the host cast 514 converts in no way")
# An output port with two drivers: the function and a callee, or two
# callees (here through an in-out port's output half).
expect_refusal("${R}/twodrivers.json"
  "/functions/1/ports/0: the output port 'o' is written by this function and 'setp' (its port 'q')")
expect_refusal("${R}/twocallees.json"
  "/functions/2/ports/0: the output port 'io' is written by 'bump' (its port 'q') and 'clear' (its port 'r')")
# A read of an in-out pointer after a write to it: the model would read the
# caller's value from the input half.
expect_refusal("${R}/inoutreread.json"
  "/functions/0/blocks/0/ops/1: reads the in-out pointer 'pio' after it may have been written")

# Memory accesses through what a model holds no address of: a scalar alloca
# without "pointer", a plain value, an array itself, a FIFO; a store into an
# input or a constant table; getelementptr of a value, with two indices on a
# pointer to one value, or of an array on a plain port; and a load or a
# store of another type than the address points at.
expect_refusal("${R}/scalarload.json"
  "/functions/0/blocks/0/ops/1/args/0: the alloca 'sc' is no pointer; give it \"pointer\": true")
expect_refusal("${R}/valueload.json" "/functions/0/blocks/0/ops/1/args/0: the operand is i16; load needs a pointer")
expect_refusal("${R}/arrayload.json"
  "/functions/0/blocks/0/ops/0/args/0: the port 'a' is an array; load needs an element's address")
expect_refusal("${R}/fifoload.json"
  "/functions/0/blocks/0/ops/0/args/0: the FIFO port 'q' is read with ifread, not with load")
expect_refusal("${R}/inputstore.json" "/functions/0/blocks/0/ops/0/args/1: the port 'p' is an input")
expect_refusal("${R}/conststore.json"
  "/functions/0/blocks/0/ops/1/args/1: 't' is a constant array; a store cannot change it")
expect_refusal("${R}/gepvalue.json" "/functions/0/blocks/0/ops/1/args/0: the base is i16; getelementptr needs an array")
expect_refusal("${R}/gepindices.json"
  "/functions/0/blocks/0/ops/1: getelementptr of 'sc', a pointer to one value, takes one index, not 2")
expect_refusal("${R}/wirearray.json" "/functions/0/blocks/0/ops/0/args/0: the array port 'a' is a wire")
# Call arguments a model cannot bind the callee's port to, refused at the argument.
expect_refusal("${R}/callcalleetable.json" "/functions/1/blocks/0/ops/1/args/0: the model of a called function cannot read a constant array port")
expect_refusal("${R}/calltabletowire.json" "/functions/1/blocks/0/ops/0/args/0: a constant array is the caller's own table, which no port of a callee binds to")
expect_refusal("${R}/callarraytowire.json" "/functions/1/blocks/0/ops/1/args/0: an array alloca binds only to a memory port (\"interface\": \"memory\")")
expect_refusal("${R}/callvaluetomemory.json" "/functions/1/blocks/0/ops/1/args/0: a memory port binds to an array")
expect_refusal("${R}/callvaluetopointer.json" "/functions/1/blocks/0/ops/0/args/0: a pointer port the callee reads binds to a variable")
expect_refusal("${R}/callconsttofifo.json" "/functions/1/blocks/0/ops/0/args/0: a FIFO port binds to a channel, which a constant makes none of")
expect_refusal("${R}/callcellinput.json" "/functions/1/blocks/0/ops/2/args/0: a wire port takes a value")
expect_refusal("${R}/callfifodirection.json" "/functions/1/blocks/0/ops/0/args/0: the caller and the callee would use the FIFO in opposite directions")
expect_refusal("${R}/callinputtooutput.json" "/functions/1/blocks/0/ops/0/args/0: the callee writes its port, but the argument is an input of the caller")
expect_refusal("${R}/callinouttowire.json" "/functions/1/blocks/0/ops/0/args/0: an output wire of a callee binds to an output (\"dir\": \"out\") of the caller or an alloca with \"pointer\": true")
expect_refusal("${R}/callelementtype.json" "/functions/1/blocks/0/ops/2/args/0: the callee's port is bound to the argument itself, so both must hold i32, not i16")
expect_refusal("${R}/loadtype.json"
  "/functions/0/blocks/0/ops/1: load gives i16, but its address points at i32")
expect_refusal("${R}/storetype.json" "/functions/0/blocks/0/ops/1/args/0: the operand is i32; store needs i16")
# Integers where an operation computes on reals and reals where it computes
# on integers, integer casts that do not narrow or widen as named, a
# concatenation of another width and a bit cast of a real to a SystemC big
# integer: each at the operand or the operation.
set(O "/functions/0/blocks/0/ops")
expect_refusal("${R}/intopreal.json" "${O}/2/args/0: the operand is double; shl takes an integer")
expect_refusal("${R}/realopint.json" "${O}/1/args/0: the operand is i32; fdiv takes a real")
expect_refusal("${R}/cmpkind.json" "${O}/2/args/0: the operand is i65; the predicate of this fcmp compares reals")
expect_refusal("${R}/cmpnumber.json" "${O}/2: 20 is no compare predicate")
expect_refusal("${R}/castwidth.json" "${O}/1: sext of i8 to i8: sext makes a wider integer")
expect_refusal("${R}/intcastreal.json" "${O}/1/args/0: the operand is double; trunc takes an integer")
expect_refusal("${R}/realtointkind.json" "${O}/1/args/0: the operand is i32; fptosi takes a real")
expect_refusal("${R}/inttorealkind.json" "${O}/1: uitofp gives a real, not i32")
expect_refusal("${R}/fpextint.json" "${O}/1/args/0: the operand is i64; fpext takes a real")
expect_refusal("${R}/sqrtint.json" "${O}/1/args/0: the operand is i32; sqrt takes a real")
expect_refusal("${R}/bitsreal.json" "${O}/1/args/0: the operand is float; ctpop takes an integer")
expect_refusal("${R}/concatwidth.json" "${O}/2: concat of 16 bits gives i8; give it i16")
expect_refusal("${R}/widebitcast.json" "${O}/1: a bit cast between i128 and double cannot be modelled")
# A value of another kind (or a big integer of another width) than the
# place it goes to or comes from: a callee's port, a port read.
expect_refusal("${R}/valuetype.json"
  "/functions/1/blocks/0/ops/1/args/0: the operand is double; the port 'a' of 'half' is i32")
expect_refusal("${R}/readtype.json" "${O}/0: ifread gives float, but the port 'x' is i32")

# Nesting: a type 50,000 arrays deep, one 20 deep, and calls 300 deep.
string(REPEAT "[" 50000 open)
string(REPEAT "]" 50000 close)
write_design("${WORK}/deep.json" "${open}\"i8\"${close}")
# The array at depth 64 is refused: the root, /functions, its element, /ports,
# its element and /type take 6 levels, the 59 arrays inside /type the rest.
string(REPEAT "/0" 59 zeros)
expect_refusal("${WORK}/deep.json" "/functions/0/ports/0/type${zeros}: values nest more than 64 deep")
string(REPEAT "[" 20 open)
string(REPEAT "]" 20 close)
write_design("${WORK}/deeptype.json" "${open}\"i8\"${close}")
string(REPEAT "/0" 16 zeros)
expect_refusal("${WORK}/deeptype.json" "/functions/0/ports/0/type${zeros}: structures nest more than 16 deep")
set(fns "")
foreach(i RANGE 0 299)
  math(EXPR next "${i} + 1")
  string(APPEND fns "{\"name\": \"f${i}\", \"states\": 2, \"blocks\": [{\"name\": \"e\", \"ops\": [
    {\"op\": \"call\", \"callee\": \"f${next}\", \"args\": [], \"state\": 1, \"span\": 2}, {\"op\": \"ret\", \"state\": 2}]}]},\n")
endforeach()
string(APPEND fns "{\"name\": \"f300\", \"states\": 1, \"blocks\": [{\"name\": \"e\", \"ops\": [{\"op\": \"ret\"}]}]}")
file(WRITE "${WORK}/calls.json" "{\"format\": \"kelq-design\", \"version\": 1, \"top\": \"f0\", \"functions\": [${fns}]}")
expect_refusal("${WORK}/calls.json" "calls nest more than 256 deep")

# File names: a top function whose model file name is longer than a file
# name may be, in a folder that exists and in one that does not yet.
string(REPEAT "t" 100000 long)
set(mac_callee "{\"name\": \"mul2\", \"return\": \"i32\", \"states\": 1, \"ports\": [{\"name\": \"a\", \"type\": \"i32\"}],
  \"blocks\": [{\"name\": \"e\", \"ops\": [{\"name\": \"v\", \"op\": \"ifread\", \"type\": \"i32\", \"args\": [\"a\"]}, {\"op\": \"ret\", \"args\": [\"v\"]}]}]}")
function(write_named path top)
  file(WRITE "${path}" "{\"format\": \"kelq-design\", \"version\": 1, \"top\": \"${top}\", \"functions\": [${mac_callee},
  {\"name\": \"${top}\", \"return\": \"i32\", \"states\": 3, \"ports\": [{\"name\": \"x\", \"type\": \"i32\"}],
   \"blocks\": [{\"name\": \"e\", \"ops\": [{\"name\": \"m\", \"op\": \"call\", \"callee\": \"mul2\", \"type\": \"i32\",
   \"args\": [\"x\"], \"state\": 1, \"span\": 2}, {\"op\": \"ret\", \"args\": [\"m\"], \"state\": 3}]}]}]}")
endfunction()
write_named("${WORK}/longname.json" "${long}")
expect_refusal("${WORK}/longname.json" "/functions/1/name: the file name")
execute_process(COMMAND "${DRIVER}" "${WORK}/longname.json" "${WORK}/fresh/a/b" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 1 OR EXISTS "${WORK}/fresh")
  message(FATAL_ERROR "a refused name left status ${rc} or a folder behind")
endif()

# A name that just fits (249 + ".cas.h" is 255 characters) is written whole.
string(REPEAT "u" 249 fits)
write_named("${WORK}/fits.json" "${fits}")
execute_process(COMMAND "${DRIVER}" "${WORK}/fits.json" "${WORK}/fits" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a 249-character top was refused: ${err}")
endif()
file(GLOB written RELATIVE "${WORK}/fits" "${WORK}/fits/*" "${WORK}/fits/.*")
list(SORT written)
if(NOT written STREQUAL "header.cas.h;mul2.cas.h;${fits}.cas.h;${fits}.tcl")
  message(FATAL_ERROR "a 249-character top wrote ${written}")
endif()

# A model file that would replace a folder: nothing is written.
write_named("${WORK}/plain.json" "top")
file(MAKE_DIRECTORY "${WORK}/out/top.cas.h")
execute_process(COMMAND "${DRIVER}" "${WORK}/plain.json" "${WORK}/out" RESULT_VARIABLE rc ERROR_VARIABLE err)
file(GLOB left RELATIVE "${WORK}/out" "${WORK}/out/*" "${WORK}/out/.*")
list(SORT left)
if(NOT rc EQUAL 1 OR NOT left STREQUAL "keep.txt;top.cas.h" OR NOT err MATCHES "would replace a folder")
  message(FATAL_ERROR "a folder in the way gave status ${rc}, left ${left}: ${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
