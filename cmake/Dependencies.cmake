# What the library needs besides the engine. It is found without pkg-config, which Windows seldom has.

find_package(Threads REQUIRED)

find_path(WH_FLUIDSYNTH_HEADERS fluidsynth.h HINTS ${WH_FLUIDSYNTH} PATH_SUFFIXES include)
find_library(WH_FLUIDSYNTH_LIBRARY NAMES fluidsynth libfluidsynth-3 HINTS ${WH_FLUIDSYNTH} PATH_SUFFIXES lib)
if(NOT WH_FLUIDSYNTH_HEADERS OR NOT WH_FLUIDSYNTH_LIBRARY)
    message(FATAL_ERROR "FluidSynth is missing. Install it, or set WH_FLUIDSYNTH to the folder with its "
                        "include/ and lib/.")
endif()
add_library(fluidsynth UNKNOWN IMPORTED)
set_target_properties(fluidsynth PROPERTIES IMPORTED_LOCATION ${WH_FLUIDSYNTH_LIBRARY})
target_include_directories(fluidsynth INTERFACE ${WH_FLUIDSYNTH_HEADERS})

find_path(WH_STB_HEADERS stb_sprintf.h HINTS ${WH_STB} PATH_SUFFIXES stb)
if(NOT WH_STB_HEADERS)
    message(FATAL_ERROR "stb is missing. Install it, or set WH_STB to the folder with stb_sprintf.h.")
endif()
add_library(stb_headers INTERFACE IMPORTED)
target_include_directories(stb_headers INTERFACE ${WH_STB_HEADERS})
