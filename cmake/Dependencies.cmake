find_package(PkgConfig REQUIRED)

# Tcl 8.6
find_package(TCL 8.6 REQUIRED)
add_library(kelq_dep_tcl INTERFACE)
target_include_directories(kelq_dep_tcl SYSTEM INTERFACE ${TCL_INCLUDE_PATH})
target_link_libraries(kelq_dep_tcl INTERFACE ${TCL_LIBRARY})
find_program(KELQ_TCLSH NAMES tclsh8.6 tclsh REQUIRED)

# Boost
find_package(Boost 1.74 REQUIRED COMPONENTS program_options regex)

# LLVM 14 (data model types of the synthesis compiler)
find_package(LLVM 14 REQUIRED CONFIG PATHS /usr/lib/llvm-14/lib/cmake/llvm NO_DEFAULT_PATH)
add_library(kelq_dep_llvm INTERFACE)
target_include_directories(kelq_dep_llvm SYSTEM INTERFACE ${LLVM_INCLUDE_DIRS})
target_compile_definitions(kelq_dep_llvm INTERFACE ${LLVM_DEFINITIONS})
llvm_map_components_to_libnames(KELQ_LLVM_LIBS core support)
target_link_libraries(kelq_dep_llvm INTERFACE ${KELQ_LLVM_LIBS})

# SystemC 2.3 for compiling and simulating generated models
pkg_check_modules(SYSTEMC REQUIRED IMPORTED_TARGET systemc)

# JSON for design files
find_package(nlohmann_json 3 REQUIRED)

if(KELQ_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KELQ_BUILD_BENCHMARKS)
  find_package(benchmark QUIET)
  # The JSON floor the cas-write benchmark reports beside its baseline.
  find_package(simdjson REQUIRED)
endif()

# libarchive for kernel object containers
find_package(LibArchive REQUIRED)

# tinyxml2's streaming printer writes the solution file
find_package(tinyxml2 REQUIRED CONFIG COMPONENTS shared)
