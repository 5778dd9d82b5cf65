# How every target of this project is built: one set of warning and
# arithmetic options, and libraries whose headers only their users can see.

# The cost model is defined on 80-bit extended arithmetic rounded per
# operation: nothing may be fused or reassociated, in any target.
add_library(autokosten_options INTERFACE)
target_compile_options(autokosten_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wold-style-cast
  -ffp-contract=off -fno-fast-math
  $<$<BOOL:${AUTOKOSTEN_WERROR}>:-Werror>
  # Clang's -Wconversion also warns of sign changes, GCC's does not: one set for both.
  $<$<CXX_COMPILER_ID:Clang>:-Wno-sign-conversion>)
# In WebAssembly exceptions are off unless every object and the link ask for
# them; end_program needs them.
if(EMSCRIPTEN)
  target_compile_options(autokosten_options INTERFACE -fexceptions)
  target_link_options(autokosten_options INTERFACE -fexceptions)
endif()
if(AUTOKOSTEN_SANITIZE)
  target_compile_options(autokosten_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(autokosten_options INTERFACE -fsanitize=address,undefined)
endif()
if(AUTOKOSTEN_TSAN)
  target_compile_options(autokosten_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(autokosten_options INTERFACE -fsanitize=thread)
endif()
# Everything the fuzz target reaches is instrumented for libFuzzer's coverage
# and checked by the sanitizers (clang only).
if(AUTOKOSTEN_FUZZ)
  target_compile_options(autokosten_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all
    -Wno-sign-conversion)  # clang counts sign changes as conversions, g++ does not
  target_link_options(autokosten_options INTERFACE -fsanitize=address,undefined)
endif()

# autokosten_library(<name> SOURCES <files...> [DEPENDS <targets...>])
#
# A static library of the listed sources and headers (paths relative to the
# calling CMakeLists.txt). Its headers are reached as "<dir under src>/x.h"
# through a directory of its own in the build tree that holds links to just
# those headers, so a file sees only the headers of its own library and of
# the libraries it depends on: an include across the layering fails to build.
# A library of headers alone is an interface library, with nothing to compile.
function(autokosten_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPENDS")
  set(compiled ${arg_SOURCES})
  list(FILTER compiled EXCLUDE REGEX "\\.h$")
  if(compiled)
    add_library(${name} STATIC ${arg_SOURCES})
    target_link_libraries(${name} PUBLIC ${arg_DEPENDS} PRIVATE autokosten_options)
  else()
    add_library(${name} INTERFACE ${arg_SOURCES})
    target_link_libraries(${name} INTERFACE ${arg_DEPENDS})
  endif()
  autokosten_public_headers(${name} ${arg_SOURCES})
endfunction()

# Makes the headers among <files> visible to <target> and its users only.
function(autokosten_public_headers target)
  set(include_root ${PROJECT_BINARY_DIR}/include/${target})
  # Laid anew at each configure, so a header taken off the list is gone.
  file(REMOVE_RECURSE ${include_root})
  foreach(file ${ARGN})
    if(file MATCHES "\\.h$")
      cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE header)
      cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/src OUTPUT_VARIABLE relative)
      cmake_path(GET relative PARENT_PATH relative_dir)
      file(MAKE_DIRECTORY ${include_root}/${relative_dir})
      file(CREATE_LINK ${header} ${include_root}/${relative} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${include_root})
  else()
    target_include_directories(${target} PUBLIC ${include_root})
  endif()
endfunction()
