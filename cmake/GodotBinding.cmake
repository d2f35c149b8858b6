# The target engine_api, from the built godot-cpp in WH_GODOT_CPP.

set(WH_GODOT_CPP_LIBRARY "" CACHE FILEPATH "Which of godot-cpp's libraries to link, if not the debug one")

# A debug build comes first: it runs wherever a release build does, and it checks the arguments of scripts.
function(wh_choose_binding_library result)
    file(GLOB libraries ${WH_GODOT_CPP}/bin/libgodot-cpp.*.a)
    if(WIN32)
        list(FILTER libraries INCLUDE REGEX "libgodot-cpp\\.windows[^/]*$")
    else()
        list(FILTER libraries EXCLUDE REGEX "libgodot-cpp\\.(windows|macos|android|ios|web)[^/]*$")
    endif()
    foreach(kind IN ITEMS debug editor "")
        foreach(library IN LISTS libraries)
            if(library MATCHES "${kind}[^/]*$")
                set(${result} ${library} PARENT_SCOPE)
                return()
            endif()
        endforeach()
    endforeach()
    message(FATAL_ERROR "${WH_GODOT_CPP}/bin holds no libgodot-cpp.*.a for ${CMAKE_SYSTEM_NAME}. "
                        "Build godot-cpp first.")
endfunction()

set(binding_library ${WH_GODOT_CPP_LIBRARY})
if(NOT binding_library)
    wh_choose_binding_library(binding_library)
endif()
message(STATUS "Building for Godot with ${binding_library}")

# Being imported, its headers are system headers, whose warnings are not ours.
add_library(engine_api STATIC IMPORTED)
set_target_properties(engine_api PROPERTIES IMPORTED_LOCATION ${binding_library})
target_include_directories(engine_api INTERFACE ${WH_GODOT_CPP}/include ${WH_GODOT_CPP}/gen/include
                                                ${WH_GODOT_CPP}/gdextension)
target_link_libraries(engine_api INTERFACE Threads::Threads)

# These change the layout of the binding's classes, so they have to be the ones that it was built with.
target_compile_definitions(engine_api INTERFACE THREADS_ENABLED)
if(NOT binding_library MATCHES "release[^/]*$")
    target_compile_definitions(engine_api INTERFACE DEBUG_ENABLED DEBUG_METHODS_ENABLED HOT_RELOAD_ENABLED)
endif()
