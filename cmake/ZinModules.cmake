# zin_module(NAME <target> DEPS <libs...>)
#   One library per source folder: every .cpp below the folder is part of it (new files need no
#   CMake edit), its headers sit beside the sources and are included as "<folder>/<file>.h" from
#   the folder's parent. A folder with no sources yet becomes an interface target.
function(zin_module)
  cmake_parse_arguments(M "" "NAME;INCLUDE_ROOT" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT M_INCLUDE_ROOT)
    get_filename_component(M_INCLUDE_ROOT ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  endif()
  if(sources)
    add_library(${M_NAME} STATIC ${sources})
    target_include_directories(${M_NAME} PUBLIC ${M_INCLUDE_ROOT})
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${M_INCLUDE_ROOT})
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()
endfunction()

# zin_add_tests(LIBS <libs...> [COSTS <name>_test <seconds> ...])
#   Every <name>_test.cpp in the calling folder becomes one test program run by CTest. COSTS gives
#   the long programs' tests their usual length in seconds as their CTest COST, so that a build
#   folder without timings of its own (a fresh clone) starts them first. The label
#   comes from the file name: *_gl_test.cpp -> gl, *_audio_test.cpp -> audio, *_net_test.cpp -> net,
#   *_e2e_test.cpp -> e2e, anything else -> unit; gl and e2e programs run on a private X server. Tests run with the test's build folder as the
#   working directory, where data fixtures are laid out. With ZIN_TSAN only the *_thread_test
#   programs become tests, gathered under the target zin_thread_tests.
function(zin_add_tests)
  cmake_parse_arguments(T "" "" "LIBS;COSTS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(src ${tests})
    get_filename_component(stem ${src} NAME_WE)
    set(label unit)
    foreach(kind gl audio net e2e)
      if(stem MATCHES "_${kind}_test$")
        set(label ${kind})
      endif()
    endforeach()
    set(exe test_${prefix}_${stem})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${T_LIBS} zin_test_support GTest::gtest GTest::gmock)
    if(ZIN_TSAN)
      # The other programs stay defined (test folders may refer to them) but are not tests here.
      if(NOT stem MATCHES "_thread_test$")
        set_target_properties(${exe} PROPERTIES EXCLUDE_FROM_ALL ON)
        continue()
      endif()
      add_dependencies(zin_thread_tests ${exe})
    endif()
    # Programs that open windows get an X server of their own (see tests/support/main.cpp). The gl
    # tests start the engine in their own process, which seeds its random numbers from the clock
    # unless ZIN_RANDOM_SEED is set: under CTest they run at seed 1 (ZIN_TEST_DEFAULT_SEED, which
    # the developer's own ZIN_RANDOM_SEED overrides), so they draw the same numbers every run (a
    # fight's rolls, a member's dodge). The whole programs' tests give their programs seeds of
    # their own.
    set(environment "")
    if(label STREQUAL "gl")
      set(environment ENVIRONMENT ZIN_TEST_PRIVATE_X=1 ENVIRONMENT_MODIFICATION ZIN_TEST_DEFAULT_SEED=set:1)
    elseif(label STREQUAL "e2e")
      # A whole program with its software-rendered window takes a share of the memory (about a
      # gigabyte under the sanitizers): each holds one of the "windows" a resource file given to
      # CTest offers (tools/test.sh gives one), so only that many run at once. They take one job
      # each otherwise: counted as several, they only ever started when that many jobs ended at
      # once, and the short tests around them took every job that came free one at a time. A
      # chapter of the journey plays for a minute or two, longer under the sanitizers and on a
      # loaded machine: each of its waits has its own time-out, so the test as a whole gets an hour.
      set(environment ENVIRONMENT ZIN_TEST_PRIVATE_X=1 RESOURCE_GROUPS windows:1 TIMEOUT 3600)
    endif()
    list(FIND T_COSTS ${stem} at)
    if(at GREATER -1)
      math(EXPR at "${at} + 1")
      list(GET T_COSTS ${at} cost)
      list(APPEND environment COST ${cost})
    endif()
    gtest_discover_tests(${exe}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS ${label} ${environment})
  endforeach()
endfunction()
