# Run at every build: writes the build stamp of build_info.h, touching the
# file only when something changed so that nothing relinks needlessly.
# Reads the source history without changing it (no index refresh, no locks).
# In: SRC (source folder), OUT (file to write), VERSION, DEBUG (0 or 1).
set(count "0")
set(commit "")
set(dirty "false")
# What a git command printed, in VAR; FALLBACK when it failed.
function(git_output var fallback)
  execute_process(COMMAND "${GIT_EXECUTABLE}" --no-optional-locks ${ARGN}
    WORKING_DIRECTORY "${SRC}" OUTPUT_VARIABLE out OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    set(out "${fallback}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SRC}/.git")
  git_output(count "0" rev-list --count HEAD)
  git_output(commit "" rev-parse --short HEAD)
  git_output(changes "" status --porcelain)
  if(NOT changes STREQUAL "")
    set(dirty "true")
  endif()
endif()
# Follows SOURCE_DATE_EPOCH, so reproducible package builds give their own date.
string(TIMESTAMP date "%Y-%m-%d" UTC)
if(DEBUG)
  set(debug "true")
else()
  set(debug "false")
endif()
set(text "// Generated at build time; do not edit.
#include \"host/commands/build_info.h\"

namespace qf::host {

const BuildStamp& buildStamp() {
  static const BuildStamp stamp{\"${VERSION}\", \"${count}\", \"${commit}\", ${dirty}, \"${date}\", ${debug}};
  return stamp;
}

}  // namespace qf::host
")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
