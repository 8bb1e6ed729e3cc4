# Libraries whose users see only the headers of what they declare. Each library gets an include
# root of its own in the build tree holding one link per folder, <root>/<folder> -> src/<folder>,
# and src/ itself is on no include path: `#include "platform/render/camera.h"` compiles only in a
# library that depends on the render module, so a wrong include fails to build instead of
# waiting for a review.
#
#   tressrun_library(NAME FOLDERS folder... [SOURCES file...] [DEPENDS lib...] [PRIVATE lib...])
#
# DEPENDS are libraries whose headers this one's headers and sources may include (and so its
# users too); PRIVATE are outside libraries its sources alone use. Without SOURCES it is a
# header-only (interface) library.
set(TRESSRUN_LIBRARIES "")

function(tressrun_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;SOURCES;DEPENDS;PRIVATE")
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  foreach(folder ${arg_FOLDERS})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  if(arg_SOURCES)
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${root})
    target_compile_options(${name} PRIVATE ${TRESSRUN_WARNINGS})
    target_link_libraries(${name} PUBLIC ${arg_DEPENDS} PRIVATE ${arg_PRIVATE})
    set(TRESSRUN_LIBRARIES ${TRESSRUN_LIBRARIES} ${name} PARENT_SCOPE)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${arg_DEPENDS})
  endif()
endfunction()

# The .cpp files directly in src/<folder>.
function(tressrun_sources out)
  set(files "")
  foreach(folder ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
