# How source folders and embedded files become targets.

add_library(ostrel_common INTERFACE)
target_include_directories(ostrel_common INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(ostrel_common INTERFACE GLFW_INCLUDE_NONE)
target_link_libraries(ostrel_common INTERFACE Threads::Threads)

add_library(ostrel_headers INTERFACE)
target_include_directories(ostrel_headers INTERFACE ${PROJECT_SOURCE_DIR}/Ostrel/include)
target_compile_definitions(ostrel_headers INTERFACE OSTREL_BUILDING_LIBRARY)

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/Empty.cpp CONTENT "")

function(ostrel_static_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    add_library(${target} STATIC ${arg_SOURCES} ${PROJECT_BINARY_DIR}/generated/Empty.cpp)
    target_link_libraries(${target} PUBLIC ostrel_common ${arg_USES})
endfunction()

# ostrel_folder(<target> <folder> USES <targets>...): a static library of every source below the folder.
function(ostrel_folder target folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    ostrel_static_library(${target} SOURCES ${sources} ${ARGN})
endfunction()

# The same for the platform layer: its shared sources and one backend.
function(ostrel_platform target folder)
    if(WIN32)
        set(backend win32)
    else()
        set(backend x11)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/${backend}/*.cpp)
    ostrel_static_library(${target} SOURCES ${sources} ${ARGN})
    target_link_libraries(${target} PRIVATE PlatformLibraries ${CMAKE_DL_LIBS})
endfunction()

# ostrel_embed(<target> <function> [FLAT] <patterns>...): a library whose one function lists the matching files with
# their contents (see Quarrix/Source/gl/EmbeddedFile.h). FLAT leaves sub-folders out.
function(ostrel_embed target function)
    cmake_parse_arguments(PARSE_ARGV 2 arg "FLAT" "" "")
    if(arg_FLAT)
        file(GLOB files CONFIGURE_DEPENDS ${arg_UNPARSED_ARGUMENTS})
    else()
        file(GLOB_RECURSE files CONFIGURE_DEPENDS ${arg_UNPARSED_ARGUMENTS})
    endif()
    set(output ${PROJECT_BINARY_DIR}/generated/${target}.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${OSTREL_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/embed.py ${output} ${function} ${files}
        DEPENDS ${PROJECT_SOURCE_DIR}/cmake/embed.py ${files}
        COMMENT "Embedding ${target}"
        VERBATIM)
    ostrel_static_library(${target} SOURCES ${output})
endfunction()
