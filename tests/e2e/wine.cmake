# The Windows game's end-to-end tests: orbelline.exe under Wine in Xvfb, driven from this
# machine by the same harness as the Linux game. The harness's window-closing helper is a
# program of this machine, built with its own compiler.
if(NOT TARGET orbelline)
  return()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(ORB_HOST_CXX NAMES c++ g++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)

set(wmclose ${CMAKE_CURRENT_BINARY_DIR}/e2e_wmclose)
add_custom_command(OUTPUT ${wmclose}
  COMMAND ${ORB_HOST_CXX} -O2 -Wall -Werror -o ${wmclose} ${CMAKE_CURRENT_SOURCE_DIR}/wm_close.cpp
          -lX11
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/wm_close.cpp VERBATIM)
add_custom_target(e2e_wmclose_host ALL DEPENDS ${wmclose})

# The emulator refuses a program of this machine instead of passing it.
add_test(NAME wine_run.refuses_host_programs
  COMMAND bash ${CMAKE_SOURCE_DIR}/windows/wine-run.sh ${Python3_EXECUTABLE} -c "")
set_tests_properties(wine_run.refuses_host_programs PROPERTIES LABELS platform WILL_FAIL TRUE
                     TIMEOUT 60)

foreach(scenario play close twocopies setaside easymode)
  # The interpreter by its path: a target would run under the cross build's emulator, Wine.
  add_test(NAME e2e.wine_${scenario}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/wine_play.py
            --wmclose ${wmclose} --font ${CMAKE_BINARY_DIR}/terminal.png
            --program $<TARGET_FILE:orbelline> --scenario ${scenario}
            --wine-run ${CMAKE_SOURCE_DIR}/windows/wine-run.sh
            --wineprefix ${CMAKE_BINARY_DIR}/wineprefix
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  # One at a time, as on Linux: a real window each.
  set_tests_properties(e2e.wine_${scenario} PROPERTIES LABELS windows-e2e TIMEOUT 300
                       RUN_SERIAL TRUE)
endforeach()
