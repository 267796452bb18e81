#!/usr/bin/env bash
# windows-deps.sh FOLDER: cross-builds the libraries that Windows lacks from Debian's own source packages into
# FOLDER/prefix, and keeps their sources in FOLDER/sources. A library that is already there is not built again.
set -euo pipefail

folder=$(realpath -m "$1")
project=$(realpath "$(dirname "$0")/..")
toolchain=$project/cmake/mingw-w64-x86_64.cmake
prefix=$folder/prefix
sources=$folder/sources
jobs=${JOBS:-$(nproc)}
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$sources"

# Source packages come through a private copy of this machine's own package sources, with their own lists and cache,
# so that the system's package state is left as it was.
FetchSources()
{
    local apt=$folder/apt
    mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        case $file in
        *.sources) sed -E 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$file" >"$apt/parts/$(basename "$file")" ;;
        *) sed -n 's/^deb /deb-src /p' "$file" >"$apt/parts/$(basename "$file")" ;;
        esac
    done
    local options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/parts"
                   -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1
                   -o APT::Sandbox::User=root)
    [ -n "$(ls "$apt/lists" 2>/dev/null | grep -v partial)" ] || apt-get "${options[@]}" update -qq
    (cd "$sources" && apt-get "${options[@]}" source -qq "$@")
}

SourceOf()
{
    find "$sources" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | sort | tail -n 1
}

CMakeBuild()
{
    local source=$1 build=$folder/build/$(basename "$1")
    shift
    cmake -S "$source" -B "$build" -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    cmake --build "$build" -j "$jobs" >/dev/null
    cmake --install "$build" >/dev/null
}

wanted=()
[ -f "$prefix/lib/libglfw3.a" ] || wanted+=(glfw3)
[ -f "$prefix/lib/libjsoncpp.a" ] || wanted+=(libjsoncpp)
[ -f "$prefix/lib/liblz4.a" ] || wanted+=(lz4)
[ -f "$prefix/lib/libpolyclipping.a" ] || wanted+=(libpolyclipping)
missingSources=()
for package in "${wanted[@]}"; do
    [ -n "$(SourceOf "$package")" ] || missingSources+=("$package")
done
[ ${#missingSources[@]} -eq 0 ] || FetchSources "${missingSources[@]}"

for package in "${wanted[@]}"; do
    echo "Cross-building $package for Windows"
    source=$(SourceOf "$package")
    case $package in
    glfw3) CMakeBuild "$source" -DGLFW_BUILD_DOCS=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_EXAMPLES=OFF ;;
    libjsoncpp) CMakeBuild "$source" -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF \
        -DBUILD_STATIC_LIBS=ON -DBUILD_OBJECT_LIBS=OFF -DJSONCPP_WITH_PKGCONFIG_SUPPORT=ON ;;
    lz4) CMakeBuild "$source/build/cmake" -DLZ4_BUILD_CLI=OFF -DLZ4_BUILD_LEGACY_LZ4C=OFF ;;
    libpolyclipping)
        # Its own build installs no static library, and it is one file.
        mkdir -p "$prefix/include/polyclipping" "$folder/build/polyclipping"
        x86_64-w64-mingw32-g++-posix -O2 -c "$source/cpp/clipper.cpp" -o "$folder/build/polyclipping/clipper.o"
        x86_64-w64-mingw32-ar rcs "$prefix/lib/libpolyclipping.a" "$folder/build/polyclipping/clipper.o"
        cp "$source/cpp/clipper.hpp" "$prefix/include/polyclipping/"
        ;;
    esac
done

# The test framework, from the source that Debian installs with it.
if [ ! -f "$prefix/lib/libgtest.a" ]; then
    echo "Cross-building GoogleTest for Windows"
    CMakeBuild /usr/src/googletest -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF
fi

# Header-only libraries are Debian's own headers.
for header in glm tsl stb; do
    [ -e "$prefix/include/$header" ] || ln -s "/usr/include/$header" "$prefix/include/$header"
done

# Debian builds the image coder's implementation into a library of its own; this is the same for Windows.
if [ ! -f "$prefix/lib/libstb.a" ]; then
    mkdir -p "$folder/build/stb"
    printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
        >"$folder/build/stb/stb.c"
    x86_64-w64-mingw32-gcc-posix -O2 -I"$prefix/include/stb" -c "$folder/build/stb/stb.c" -o "$folder/build/stb/stb.o"
    x86_64-w64-mingw32-ar rcs "$prefix/lib/libstb.a" "$folder/build/stb/stb.o"
fi
