/*
 * Gives tests a scratch folder under the system's temporary directory that lives as long as its
 * object, plus small helpers for files and environment variables.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace Testing
{

TempFolder::TempFolder()
{
    std::random_device random;
    // create_directory returns false when the folder already exists, so a taken name leads to
    // another draw instead of a shared folder.
    do
        m_path = std::filesystem::temp_directory_path() / ("ostrel-test-" + std::to_string(random()));
    while (!std::filesystem::create_directory(m_path));
}

TempFolder::~TempFolder()
{
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempFolder::Write(const std::filesystem::path& name, std::string_view bytes) const
{
    std::filesystem::path path = m_path / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::filesystem::path SourceFolder()
{
    return SOURCE_DIR;
}

void SetEnvironment(const std::string& name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    setenv(name.c_str(), value.c_str(), 1);
#endif
}

} // namespace Testing
