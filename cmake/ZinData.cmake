# zin_generate_data(<target> TOOL <tool target> OUTPUT_DIR <dir> SOURCES <sources...> [DEPENDS <files...>])
#   Runs `<tool> <source> <OUTPUT_DIR>` for every source at build time, again whenever the source,
#   the tool or one of the DEPENDS files (e.g. a palette the sources read) changes; <target> is
#   part of `all`, and targets that need the files depend on it. A source may write any number of
#   files under OUTPUT_DIR, so each run leaves a stamp file that stands for them.
function(zin_generate_data target)
  cmake_parse_arguments(G "" "TOOL;OUTPUT_DIR" "SOURCES;DEPENDS" ${ARGN})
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
      DEPENDS ${G_TOOL} ${abs} ${G_DEPENDS}
      COMMENT "Generating data from ${rel}"
      VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${stamps})
endfunction()

# zin_pack_data(TARGET <name> FOLDER <folder> OUTPUT <file.cpa>)
#   Packs every file below FOLDER into the data archive OUTPUT with the cpa_pack tool, again
#   whenever a file in the folder changes. TARGET builds it; make programs depend on it.
function(zin_pack_data)
  cmake_parse_arguments(P "" "TARGET;FOLDER;OUTPUT" "" ${ARGN})
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${P_FOLDER}/*)
  add_custom_command(
    OUTPUT ${P_OUTPUT}
    COMMAND cpa_pack ${P_FOLDER} ${P_OUTPUT}
    DEPENDS cpa_pack ${inputs}
    COMMENT "Packing ${P_OUTPUT}"
    VERBATIM)
  add_custom_target(${P_TARGET} ALL DEPENDS ${P_OUTPUT})
endfunction()

# zin_compile_maps(<target> DESTINATION <dir> SOURCES <map sources...>)
#   Compiles each text map source into <dir>/<name>.tm3 whenever it changes; <target> (built by
#   default) stands for all of them.
function(zin_compile_maps target)
  cmake_parse_arguments(M "" "DESTINATION" "SOURCES" ${ARGN})
  set(outputs)
  foreach(src ${M_SOURCES})
    get_filename_component(abs ${src} ABSOLUTE)
    get_filename_component(stem ${src} NAME_WE)
    set(out ${M_DESTINATION}/${stem}.tm3)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${M_DESTINATION}
      COMMAND map_compile ${abs} ${out}
      DEPENDS ${abs} map_compile
      COMMENT "Compiling map ${src}"
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

# zin_use_common_data(<executable target>)
#   Copies the engine's shared data (palette, mouse cursor, window icons, engine font; made under
#   ZIN_COMMON_DATA_DIR) into the data folder beside the executable after each build, where the
#   engine looks for its data files.
function(zin_use_common_data target)
  add_dependencies(${target} data_common_images data_engine_font)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZIN_COMMON_DATA_DIR}/gfx $<TARGET_FILE_DIR:${target}>/data/gfx
    VERBATIM)
endfunction()
