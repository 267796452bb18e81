#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#ifdef OSTREL_KEEP_LIBRARIES_LOADED
// The leak checker names a leak by the library that made it, which it can do only while that library is loaded; the
// graphics driver's leaks are suppressed by that name. So in a build with the leak checker nothing is unloaded.
extern "C" __attribute__((visibility("default"))) int dlclose(void*)
{
    return 0;
}
#endif

int main(int argc, char** argv)
{
    // Nothing a test does may reach the user's settings, data or temporary files.
    const Testing::TempFolder home;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "APPDATA", "TMPDIR"})
    {
        std::filesystem::create_directory(home / variable);
        Testing::SetEnvironment(variable, (home / variable).string());
    }

    // Every context prints the calls it refuses, and ctest fails a test that prints one.
    Testing::SetEnvironment("OSTREL_GL_DEBUG", "1");

    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
