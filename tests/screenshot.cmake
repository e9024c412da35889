# Runs the program with --screenshot and checks that it wrote a PNG of the window.
# cmake -DAPP=<nestwick> -DOUT=<file.png> -DHOME_DIR=<data root> -P screenshot.cmake
file(REMOVE "${OUT}")
file(REMOVE_RECURSE "${HOME_DIR}")
set(ENV{NESTWICK_HOME} "${HOME_DIR}")
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${APP}" --screenshot "${OUT}" --after 0.2 RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nestwick --screenshot ended with ${rc}")
endif()
file(READ "${OUT}" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${OUT} is not a PNG")
endif()
