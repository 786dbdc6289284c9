# zin_generate_data(<target> TOOL <tool target> OUTPUT_DIR <dir> SOURCES <sources...>)
#   Runs `<tool> <source> <OUTPUT_DIR>` for every source at build time, again whenever the source or
#   the tool changes; <target> is part of `all`, and targets that need the files depend on it. A
#   source may write any number of files under OUTPUT_DIR, so each run leaves a stamp file that
#   stands for them.
function(zin_generate_data target)
  cmake_parse_arguments(G "" "TOOL;OUTPUT_DIR" "SOURCES" ${ARGN})
  set(stamp_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_stamps)
  set(stamps)
  foreach(src ${G_SOURCES})
    get_filename_component(abs ${src} ABSOLUTE)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${abs})
    string(MAKE_C_IDENTIFIER ${rel} id)
    set(stamp ${stamp_dir}/${id}.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${G_OUTPUT_DIR} ${stamp_dir}
      COMMAND ${G_TOOL} ${abs} ${G_OUTPUT_DIR}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${G_TOOL} ${abs}
      COMMENT "Generating data from ${rel}"
      VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${stamps})
endfunction()

# zin_use_common_data(<executable target>)
#   Copies the engine's shared data (palette, mouse cursor, window icons; generated under
#   ZIN_COMMON_DATA_DIR) into the data folder beside the executable after each build, where the
#   engine looks for its data files.
function(zin_use_common_data target)
  add_dependencies(${target} data_common_images)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZIN_COMMON_DATA_DIR}/gfx $<TARGET_FILE_DIR:${target}>/data/gfx
    VERBATIM)
endfunction()
