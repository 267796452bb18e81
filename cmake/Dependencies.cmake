# The libraries Ostrel stands on. All are system packages; scripts/packages.txt lists them.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenMP REQUIRED COMPONENTS CXX)
find_package(glfw3 3.3 REQUIRED)
find_package(glm REQUIRED)
find_package(tsl-robin-map REQUIRED)

function(ostrel_pkg_config target module)
    pkg_check_modules(${target} REQUIRED IMPORTED_TARGET GLOBAL ${module})
    add_library(${target} ALIAS PkgConfig::${target})
endfunction()

ostrel_pkg_config(JsonCpp jsoncpp)
ostrel_pkg_config(LZ4 liblz4)
ostrel_pkg_config(Stb stb)
ostrel_pkg_config(Clipper polyclipping)
ostrel_pkg_config(X11Platform "x11;freetype2;fontconfig")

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
