# Writes OUT: every class declared in the headers under SRC with its first base class and its
# header, as C++ initialiser rows ({"PVRepairVC", "RequestListPage", "property/PVRepairVC.h"},),
# for the check that finds every page class of the app among the scenes the checks walk.
#   cmake -DSRC=<src folder> -DOUT=<file> -P PageClasses.cmake
file(GLOB_RECURSE headers RELATIVE ${SRC} ${SRC}/*.h)
list(SORT headers)
set(rows "")
foreach(header IN LISTS headers)
    file(READ ${SRC}/${header} text)
    string(REGEX MATCHALL "class[ \t\n]+[A-Za-z_][A-Za-z0-9_]*[ \t\n]*(final[ \t\n]*)?:[ \t\n]*public[ \t\n]+[A-Za-z_][A-Za-z0-9_:]*"
           declarations "${text}")
    foreach(declaration IN LISTS declarations)
        string(REGEX REPLACE "^class[ \t\n]+([A-Za-z0-9_]+).*:[ \t\n]*public[ \t\n]+([A-Za-z0-9_:]+)$" "\\1;\\2"
               pair "${declaration}")
        list(GET pair 0 name)
        list(GET pair 1 base)
        string(APPEND rows "{\"${name}\", \"${base}\", \"${header}\"},\n")
    endforeach()
endforeach()
# Written only when it changed, so that an untouched list builds nothing again.
set(old "")
if(EXISTS ${OUT})
    file(READ ${OUT} old)
endif()
if(NOT old STREQUAL rows)
    file(WRITE ${OUT} "${rows}")
endif()
