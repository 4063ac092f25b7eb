# Adds every immediate subfolder of DIR (relative to the current source dir)
# that holds a CMakeLists.txt, in name order, so modules can be added without
# touching a shared list.
function(kelq_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true
       RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()
