# The shared library that hosts load.

# The exports are objects of their own so that tests can link them together with the library's insides.
file(GLOB_RECURSE exportSources CONFIGURE_DEPENDS Ostrel/OstrelDll/*.cpp)
add_library(ostrel_exports OBJECT ${exportSources} ${PROJECT_BINARY_DIR}/generated/Empty.cpp)
target_link_libraries(ostrel_exports PUBLIC ostrel_render)

add_library(Ostrel SHARED)
add_library(Ostrel::Ostrel ALIAS Ostrel)
target_link_libraries(Ostrel PRIVATE ostrel_exports)
target_compile_features(Ostrel INTERFACE cxx_std_20)
target_include_directories(Ostrel INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/Ostrel/include>
                                            $<INSTALL_INTERFACE:include>)
if(WIN32)
    # The public functions are exported by their attribute alone, under their plain names; the file version is a
    # resource of the DLL.
    set_target_properties(Ostrel PROPERTIES PREFIX "")
    configure_file(cmake/Version.rc.in ${PROJECT_BINARY_DIR}/generated/Version.rc @ONLY)
    target_sources(Ostrel PRIVATE ${PROJECT_BINARY_DIR}/generated/Version.rc)
    target_link_options(Ostrel PRIVATE LINKER:--exclude-all-symbols)
else()
    target_link_options(Ostrel PRIVATE LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map)
endif()
if(OSTREL_STRICT_LINK)
    target_link_options(Ostrel PRIVATE LINKER:--no-undefined)
else()
    target_link_options(Ostrel PRIVATE LINKER:--no-undefined,--warn-unresolved-symbols,-z,lazy)
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(packageFolder ${CMAKE_INSTALL_LIBDIR}/cmake/Ostrel)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/OstrelConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(TARGETS Ostrel EXPORT Ostrel)
install(DIRECTORY Ostrel/include/Ostrel TYPE INCLUDE)
install(EXPORT Ostrel FILE OstrelConfig.cmake NAMESPACE Ostrel:: DESTINATION ${packageFolder})
install(FILES ${PROJECT_BINARY_DIR}/OstrelConfigVersion.cmake DESTINATION ${packageFolder})
