# The libraries Ostrel stands on. All are system packages; scripts/packages.txt lists them.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenMP REQUIRED COMPONENTS CXX)
if(WIN32)
    # Through the compiler's own flag, which takes the static runtime under -static; the import library that CMake
    # found would make the DLL need the compiler's.
    set_property(TARGET OpenMP::OpenMP_CXX PROPERTY INTERFACE_LINK_LIBRARIES -fopenmp)
endif()
find_package(glfw3 3.3 REQUIRED)
if(WIN32)
    # Debian's header-only libraries, through the links that scripts/windows-deps.sh made to them.
    foreach(target glm::glm tsl::robin_map)
        add_library(${target} INTERFACE IMPORTED)
        target_include_directories(${target} INTERFACE ${OSTREL_DEPENDENCY_PREFIX}/include)
    endforeach()
else()
    find_package(glm REQUIRED)
    find_package(tsl-robin-map REQUIRED)
endif()

function(ostrel_pkg_config target module)
    pkg_check_modules(${target} REQUIRED IMPORTED_TARGET GLOBAL ${module})
    add_library(${target} ALIAS PkgConfig::${target})
endfunction()

ostrel_pkg_config(JsonCpp jsoncpp)
ostrel_pkg_config(LZ4 liblz4)
if(WIN32)
    add_library(Stb INTERFACE)
    target_include_directories(Stb INTERFACE ${OSTREL_DEPENDENCY_PREFIX}/include/stb)
    target_link_libraries(Stb INTERFACE ${OSTREL_DEPENDENCY_PREFIX}/lib/libstb.a)
    add_library(Clipper INTERFACE)
    target_include_directories(Clipper INTERFACE ${OSTREL_DEPENDENCY_PREFIX}/include/polyclipping)
    target_link_libraries(Clipper INTERFACE ${OSTREL_DEPENDENCY_PREFIX}/lib/libpolyclipping.a)
    # The system's own libraries, which every Windows has.
    add_library(PlatformLibraries INTERFACE)
    target_link_libraries(PlatformLibraries INTERFACE gdiplus comdlg32 shell32 ole32 uuid gdi32 user32)
else()
    ostrel_pkg_config(Stb stb)
    ostrel_pkg_config(Clipper polyclipping)
    ostrel_pkg_config(PlatformLibraries "x11;freetype2;fontconfig")
endif()

# The system's Python, which has the glad package; another one may be first on the PATH.
find_program(OSTREL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_program(OSTREL_PYTHON python3 REQUIRED)

set(gladFolder ${PROJECT_BINARY_DIR}/generated/glad)
add_custom_command(
    OUTPUT ${gladFolder}/src/gl.c ${gladFolder}/include/glad/gl.h
    COMMAND ${OSTREL_PYTHON} -m glad --quiet --out-path ${gladFolder} --api gl:core=4.3 --extensions= --reproducible c
    COMMENT "Generating the OpenGL loader"
    VERBATIM)
add_library(glad STATIC ${gladFolder}/src/gl.c)
target_include_directories(glad PUBLIC ${gladFolder}/include)
