# The standing checks' builds, each in a folder of its own (see tools/build.sh):
# - NESTWICK_SANITIZE: everything built with AddressSanitizer and UndefinedBehaviorSanitizer,
#   stopping at the first finding (`./test --sanitize`);
# - NESTWICK_FUZZ: the same sanitizers plus libFuzzer's coverage, with clang, for the targets in
#   fuzz/ (`tools/fuzz.sh`).
option(NESTWICK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(NESTWICK_FUZZ "Build the fuzz targets as libFuzzer programs (needs clang)" OFF)

# Seconds a test may take; the sanitizers make every test a few times slower.
set(NESTWICK_TEST_TIMEOUT 120)
if(NESTWICK_SANITIZE OR NESTWICK_FUZZ)
    set(NESTWICK_TEST_TIMEOUT 400)
    # Line tables give readable stacks. The sanitizer build is unoptimised: CI builds it cold on
    # small machines, and instrumented code compiles about a third faster at -O0 than at -O1, while
    # its tests still run well inside their budgets. Fuzzing wants speed per input: -O1.
    # GCC's "undefined" leaves out float-cast-overflow (a double outside an integer type's range
    # converted to it, as a server's "1e300" would be); clang's takes it in: named for both.
    set(NESTWICK_SANITIZERS address,undefined,float-cast-overflow)
    set(NESTWICK_SANITIZER_FLAGS -fsanitize=${NESTWICK_SANITIZERS} -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_compile_options(${NESTWICK_SANITIZER_FLAGS} $<IF:$<BOOL:${NESTWICK_FUZZ}>,-O1,-O0> -g1)
    add_link_options(-fsanitize=${NESTWICK_SANITIZERS})
endif()
if(NESTWICK_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "NESTWICK_FUZZ needs clang (CXX=clang++)")
    endif()
    # clang warns of things g++ does not; the warning gate is the normal build, so they never stop
    # this one.
    add_compile_options(-fsanitize=fuzzer-no-link -Wno-error)
endif()
