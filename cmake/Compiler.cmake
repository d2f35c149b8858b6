# Language level, warnings and sanitizers, the same for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT WH_SANITIZE)
    set(CMAKE_BUILD_TYPE Release)
endif()
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

find_program(WH_CCACHE ccache)
if(WH_CCACHE)
    # Without these concessions ccache keeps nothing that uses a precompiled header.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_ctime,include_file_mtime ${WH_CCACHE})
endif()

# Parsing these is a third of the build. Targets with like options share one precompiled copy of them. A build
# for Godot does without, so the one in CI shows when a source forgets to include what it uses.
set(standard_headers <algorithm> <array> <atomic> <cmath> <deque> <functional> <list> <map> <memory> <optional>
                     <span> <string> <unordered_map> <unordered_set> <variant> <vector>)
if(WH_GODOT_CPP)
    set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
endif()

add_compile_options(-Wall -Wextra -Wno-missing-field-initializers $<$<BOOL:${WH_WERROR}>:-Werror>)
if(MINGW)
    # The accessors' templates make more sections than a plain Windows object file holds.
    add_compile_options(-Wa,-mbig-obj)
endif()

if(WH_SANITIZE STREQUAL "address")
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
elseif(WH_SANITIZE STREQUAL "thread")
    set(sanitizers -fsanitize=thread)
elseif(WH_SANITIZE)
    message(FATAL_ERROR "WH_SANITIZE is '${WH_SANITIZE}'; it takes address or thread")
endif()
if(WH_SANITIZE)
    add_compile_options(${sanitizers} -Og -g1 -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
endif()
