# Each job of the terminal front-end sees its own headers and those of the
# jobs it builds on, and no others: a header of a job it must not use is not
# found. Run by ctest with -DCXX=<compiler> -DINCLUDES=<file> -DWORK=<dir>;
# INCLUDES sets <library>_includes, each library's include path.
include(${INCLUDES})

set(failures 0)
# Compiles `#include "<header>"` with <library>'s include path; `outcome` is
# "seen" or "refused".
function(probe library header outcome)
  set(source ${WORK}/${library}_${outcome}.cpp)
  file(WRITE ${source} "#include \"console/terminal/${header}\"\n")
  set(flags)
  foreach(dir ${${library}_includes})
    list(APPEND flags -I${dir})
  endforeach()
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${flags} ${source}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(outcome STREQUAL "seen" AND NOT status EQUAL 0)
    message(SEND_ERROR "${library} does not see ${header}:\n${output}")
  elseif(outcome STREQUAL "refused" AND
         NOT output MATCHES "console/terminal/${header}(: No such file or directory|' file not found)")
    message(SEND_ERROR "${library} sees ${header}, which is not its to use:\n${output}")
  endif()
endfunction()

# What each may use: the facts, and for the session what it finds for the
# others, the images what reading found and the canvas's placement.
probe(reading reading/answers.h seen)
probe(reading drawing/canvas.h refused)
probe(reading session/session.h refused)
probe(reading images/image_detection.h refused)
probe(drawing drawing/canvas.h seen)
probe(drawing reading/keys.h refused)
probe(drawing session/capabilities.h refused)
probe(drawing images/image_screen.h refused)
probe(images images/image_screen.h seen)
probe(images session/session.h refused)
probe(images picture.h refused)
probe(session session/session.h seen)
probe(session images/image_detection.h refused)
probe(session picture.h refused)
probe(session frontend.h refused)
