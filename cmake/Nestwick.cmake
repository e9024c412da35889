# Shared build rules: one library per source folder, one test executable per test folder.

# Precompiled headers, each compiled once and reused by every target: the Qt and standard headers
# that most files include, not whole Qt modules (a header of every module is hundreds of megabytes
# and slows every compile down). Tests have their own, with QtTest, because linking QtTest changes
# the compile definitions a header may be reused under.
set(NESTWICK_PCH_HEADERS
    <QByteArray> <QDateTime> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QMap>
    <QObject> <QPointer> <QString> <QStringList> <QTimer> <QUrl> <QVariant> <QVariantMap>
    <QColor> <QFont> <QLabel> <QPushButton> <QWidget>
    <algorithm> <functional> <memory> <vector>)
set(NESTWICK_PCH_QT Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Svg)
add_library(nestwick_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
target_link_libraries(nestwick_pch PRIVATE ${NESTWICK_PCH_QT})
target_precompile_headers(nestwick_pch PRIVATE ${NESTWICK_PCH_HEADERS})
# The widget-free core's (see nestwick_library's CORE): the same headers without the widgets'.
set(NESTWICK_PCH_CORE_HEADERS ${NESTWICK_PCH_HEADERS})
list(REMOVE_ITEM NESTWICK_PCH_CORE_HEADERS <QLabel> <QPushButton> <QWidget>)
add_library(nestwick_pch_core STATIC ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
target_link_libraries(nestwick_pch_core PRIVATE Qt6::Core Qt6::Gui Qt6::Network)
target_precompile_headers(nestwick_pch_core PRIVATE ${NESTWICK_PCH_CORE_HEADERS})
add_library(nestwick_pch_tests STATIC ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
target_link_libraries(nestwick_pch_tests PRIVATE ${NESTWICK_PCH_QT} Qt6::Test)
target_precompile_headers(nestwick_pch_tests PRIVATE ${NESTWICK_PCH_HEADERS} <QSignalSpy> <QTest>)
# QtTest defines the test's own build and source folders, which differ from target to target and
# would make the shared header unusable; nothing here reads them. Test code is optimised less (-O1: a third less compile time than -O2, and GCC's flow warnings
# still fire); the code under test keeps the build's own optimisation.
set(NESTWICK_PCH_TEST_OPTIONS -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR $<$<CONFIG:RelWithDebInfo>:-O1>)
target_compile_options(nestwick_pch_tests PRIVATE ${NESTWICK_PCH_TEST_OPTIONS})

# The two header targets hold no classes of their own: nothing for moc to look at.
set_target_properties(nestwick_pch nestwick_pch_core nestwick_pch_tests PROPERTIES AUTOMOC OFF)

# nestwick_use_pch(<target> [TESTS|CORE])
function(nestwick_use_pch target)
    if(ARGV1 STREQUAL "CORE")
        target_precompile_headers(${target} REUSE_FROM nestwick_pch_core)
    elseif(ARGV1 STREQUAL "TESTS")
        target_precompile_headers(${target} REUSE_FROM nestwick_pch_tests)
        target_compile_options(${target} PRIVATE ${NESTWICK_PCH_TEST_OPTIONS})
    else()
        target_precompile_headers(${target} REUSE_FROM nestwick_pch)
    endif()
endfunction()

# Unity builds: the sources of a target compiled in batches, one compiler run for several files,
# which parses the Qt headers once per batch instead of once per file. Files keep their file-local
# names apart (no two files of a library define the same name in an anonymous namespace).
# NESTWICK_UNITY=OFF builds file by file (e.g. to find such a clash, or for a tool that wants one
# object per file).
option(NESTWICK_UNITY "Compile each target's sources in batches" ON)
set(NESTWICK_UNITY_BATCH 12 CACHE STRING "Source files per unity batch")
function(nestwick_unity target)
    if(NESTWICK_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${NESTWICK_UNITY_BATCH})
    endif()
endfunction()

# moc for every AUTOMOC target, through cmake/moc.sh.in (see there why); called once, after all
# folders are added.
get_target_property(NESTWICK_MOC Qt6::moc IMPORTED_LOCATION)
configure_file(${CMAKE_CURRENT_LIST_DIR}/moc.sh.in ${PROJECT_BINARY_DIR}/moc.sh @ONLY USE_SOURCE_PERMISSIONS)
function(nestwick_use_project_moc folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${PROJECT_BINARY_DIR}/moc.sh)
        endif()
    endforeach()
    get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS folders)
        nestwick_use_project_moc(${sub})
    endforeach()
endfunction()

# The widget-free core: the libraries that show nothing (the platform's foundation and net, store,
# net, the simulators, the fuzz support and the programs made of them alone) link no Qt Widgets.
# Each registers here; nestwick_write_core_links() writes every one's whole link closure into a file
# that tests/layers reads, so a widget library linked in again, however deep, fails a test.
set_property(GLOBAL PROPERTY NESTWICK_CORE_TARGETS "")
function(nestwick_core_target target)
    set_property(GLOBAL APPEND PROPERTY NESTWICK_CORE_TARGETS ${target})
endfunction()

# nestwick_write_core_links(<file>): one line per core target, "<target>: <everything it links>".
# Called once all targets exist.
function(nestwick_write_core_links file)
    get_property(targets GLOBAL PROPERTY NESTWICK_CORE_TARGETS)
    set(lines "")
    foreach(target IN LISTS targets)
        set(seen "")
        set(work ${target})
        while(work)
            list(POP_FRONT work item)
            # $<LINK_ONLY:X> is X; any other generator expression is kept as its text.
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
            if(item IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${item})
            if(NOT TARGET ${item})
                continue()
            endif()
            get_target_property(aliased ${item} ALIASED_TARGET)
            if(aliased)
                list(APPEND work ${aliased})
                continue()
            endif()
            foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
                get_target_property(libs ${item} ${property})
                if(libs)
                    list(APPEND work ${libs})
                endif()
            endforeach()
        endwhile()
        list(REMOVE_ITEM seen ${target})
        list(JOIN seen " " joined)
        string(APPEND lines "${target}: ${joined}\n")
    endforeach()
    file(WRITE ${file} "${lines}")
endfunction()

# nestwick_library(<name> [CORE] [SUBFOLDERS <folders...>] LIBS <deps...> [PRIVATE_LIBS <deps...>])
# Builds every .cpp of the calling folder (and of the named sub-folders) into the static library
# nestwick_<name>_code, which others link through the interface target nestwick_<name>. LIBS are
# the libraries of the layers below it: a library never links one above it (tests/layers checks
# the includes that go with it). The interface target keeps moc of a library from waiting for the
# libraries below it to be linked (it waits for any linked static library's file), so every
# folder compiles in parallel with the others. CORE marks a library of the widget-free core (see
# NESTWICK_CORE_TARGETS): it is compiled without the widgets' headers.
function(nestwick_library name)
    cmake_parse_arguments(ARG "CORE" "" "LIBS;SUBFOLDERS;PRIVATE_LIBS" ${ARGN})
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(sub IN LISTS ARG_SUBFOLDERS)
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
    endforeach()
    # Folders are added from the bottom layer up, so a library below this one exists already; one
    # that does not is above it (or misspelt), and linking it would tie the layers in a circle.
    foreach(lib IN LISTS ARG_LIBS)
        if(lib MATCHES "^nestwick_" AND NOT TARGET ${lib})
            message(FATAL_ERROR "nestwick_${name} links ${lib}, which is not below it")
        endif()
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    add_library(nestwick_${name} INTERFACE)
    if(NOT sources MATCHES "\\.cpp")
        # A folder whose first class has not landed yet.
        target_include_directories(nestwick_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(nestwick_${name} INTERFACE ${ARG_LIBS})
        return()
    endif()
    add_library(nestwick_${name}_code STATIC ${sources})
    target_include_directories(nestwick_${name}_code PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(nestwick_${name}_code PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    target_link_libraries(nestwick_${name} INTERFACE nestwick_${name}_code)
    if(ARG_CORE)
        nestwick_use_pch(nestwick_${name}_code CORE)
        nestwick_core_target(nestwick_${name}_code)
    else()
        nestwick_use_pch(nestwick_${name}_code)
    endif()
    nestwick_unity(nestwick_${name}_code)
endfunction()

# nestwick_test_executable(<exe> LIBS <deps...>)
# A test executable that several test folders share (see nestwick_tests' IN): linking one large
# program costs less than linking a dozen that hold the same libraries.
function(nestwick_test_executable exe)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(${exe})
    target_link_libraries(${exe} PRIVATE nestwick_testsupport ${ARG_LIBS})
    nestwick_use_pch(${exe} TESTS)
    nestwick_unity(${exe})
    # The web engine module, which the tests' web views load from the build.
    add_dependencies(${exe} nestwick-webengine)
endfunction()

# nestwick_tests(<folder> [IN <exe>] [LIBS <deps...>])
# The test sources of the calling folder, in the executable tests_<folder> of their own or in the
# shared one named by IN; each line `NW_TEST(ClassName)` in them becomes one CTest test
# <folder>.<ClassName> running that class, so CTest can run the classes in parallel.
function(nestwick_tests folder)
    cmake_parse_arguments(ARG "" "IN" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources MATCHES "\\.cpp")
        return()
    endif()
    if(ARG_IN)
        set(exe ${ARG_IN})
    else()
        set(exe tests_${folder})
        nestwick_test_executable(${exe} LIBS ${ARG_LIBS})
    endif()
    target_sources(${exe} PRIVATE ${sources})
    # Re-read the class list when a test source changes.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources})
    foreach(src IN LISTS sources)
        file(STRINGS ${src} lines REGEX "^NW_TEST\\([A-Za-z0-9_]+\\)")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^NW_TEST\\(([A-Za-z0-9_]+)\\).*" "\\1" cls "${line}")
            add_test(NAME ${folder}.${cls} COMMAND ${exe} ${cls})
            set_tests_properties(${folder}.${cls} PROPERTIES
                ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
                TIMEOUT ${NESTWICK_TEST_TIMEOUT})
        endforeach()
    endforeach()
endfunction()
