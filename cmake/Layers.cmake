# One target per folder, and the rule that a folder includes only what it links.

# Lets `target` and whatever links it write #include "<folder's name>/x.hpp". The include root is a
# directory that holds nothing but a link to the folder, so its siblings stay out of reach.
function(wh_expose_folder target folder)
    cmake_path(GET folder FILENAME name)
    set(root ${PROJECT_BINARY_DIR}/layers/${target})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC RESULT failure)
    if(failure)
        # Windows grants symbolic links to few users. The build still works there, unchecked.
        cmake_path(GET folder PARENT_PATH root)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# wh_add_folder(<target> <folder> <STATIC|SHARED> [USES <target>...] [PRIVATE <target>...])
# A library of every source in the folder. USES is passed on to the library's users; PRIVATE is not.
function(wh_add_folder target folder kind)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "USES;PRIVATE")
    cmake_path(ABSOLUTE_PATH folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    add_library(${target} ${kind} ${sources})
    wh_expose_folder(${target} ${folder})
    target_link_libraries(${target} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE})
endfunction()

# Code that ships in an extension: it throws nothing and exports nothing. The target extension_code
# compiles all of it and links none.
add_custom_target(extension_code)
function(wh_extension_code target)
    add_dependencies(extension_code ${target})
    target_compile_options(${target} PRIVATE -fno-exceptions)
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# wh_add_extension(<name> <entry symbol> <object library>)
# The shared library that the engine loads. Its entry symbol is all that it exports.
function(wh_add_extension name entry objects)
    add_library(${name} MODULE)
    target_link_libraries(${name} PRIVATE ${objects})
    set_target_properties(${name} PROPERTIES PREFIX lib LIBRARY_OUTPUT_DIRECTORY ${extension_folder})
    if(WIN32)
        # GCC's runtime and its threads go inside, as Windows has no DLLs for them.
        target_link_options(${name} PRIVATE -static)
    else()
        set(exports ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
        file(CONFIGURE OUTPUT ${exports} CONTENT "{ global: ${entry}; local: *; };\n")
        target_link_options(${name} PRIVATE LINKER:--version-script=${exports} LINKER:--no-undefined)
    endif()
endfunction()
