# Shared build rules: one library per source folder, one test executable per test folder.

set(NESTWICK_PCH_HEADERS
    <QtCore/QtCore>
    <QtGui/QtGui>
    <QtWidgets/QtWidgets>
    <QtNetwork/QtNetwork>
    <functional>
    <memory>)

# nestwick_library(<name> [PCH] LIBS <deps...>)
# Builds every .cpp of the calling folder into the static library nestwick_<name>.
function(nestwick_library name)
    cmake_parse_arguments(ARG "PCH" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources MATCHES "\\.cpp")
        # A folder whose first class has not landed yet.
        add_library(nestwick_${name} INTERFACE)
        target_include_directories(nestwick_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(nestwick_${name} INTERFACE ${ARG_LIBS})
        return()
    endif()
    add_library(nestwick_${name} STATIC ${sources})
    target_include_directories(nestwick_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(nestwick_${name} PUBLIC ${ARG_LIBS})
    if(ARG_PCH)
        target_precompile_headers(nestwick_${name} PRIVATE ${NESTWICK_PCH_HEADERS})
    endif()
endfunction()

# nestwick_tests(<folder> LIBS <deps...>)
# One executable per test folder; each line `NW_TEST(ClassName)` in its sources becomes one
# CTest test running that class, so CTest can run the classes in parallel.
function(nestwick_tests folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources MATCHES "\\.cpp")
        return()
    endif()
    set(exe tests_${folder})
    add_executable(${exe} ${sources})
    target_link_libraries(${exe} PRIVATE nestwick_testsupport ${ARG_LIBS})
    target_precompile_headers(${exe} PRIVATE ${NESTWICK_PCH_HEADERS} <QtTest/QtTest>)
    # Re-read the class list when a test source changes.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources})
    foreach(src IN LISTS sources)
        file(STRINGS ${src} lines REGEX "^NW_TEST\\([A-Za-z0-9_]+\\)")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^NW_TEST\\(([A-Za-z0-9_]+)\\).*" "\\1" cls "${line}")
            add_test(NAME ${folder}.${cls} COMMAND ${exe} ${cls})
            set_tests_properties(${folder}.${cls} PROPERTIES
                ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
                TIMEOUT 120)
        endforeach()
    endforeach()
endfunction()
