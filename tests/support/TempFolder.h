#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Testing
{

/// A private folder that is removed with all it holds.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }

    /// Writes a file, with the folders that lead to it, and returns its path.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const;

private:
    std::filesystem::path m_path;
};

/// The bytes of a file; none when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

/// The project's root folder, for fixtures.
std::filesystem::path SourceFolder();

/// Sets an environment variable of this process.
void SetEnvironment(const std::string& name, const std::string& value);

} // namespace Testing
