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
