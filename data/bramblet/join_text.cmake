# Joins translation fragments into one table: -DFRAGMENTS=<files separated by ;> -DOUTPUT=<file>.
# Each fragment ends in a line break in the result, so the last line of one never runs into the
# first line of the next; the file is replaced whole.
set(joined "")
foreach(fragment ${FRAGMENTS})
  file(READ ${fragment} text)
  if(NOT text STREQUAL "" AND NOT text MATCHES "\n$")
    string(APPEND text "\n")
  endif()
  string(APPEND joined "${text}")
endforeach()
get_filename_component(dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
file(WRITE ${OUTPUT}.part "${joined}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
