#include "Ostrel/host/Files.h"

#include "Ostrel/host/Folders.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Ostrel
{
namespace
{

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// Some systems let a stream open a folder, which then claims an absurd size.
std::ifstream OpenFile(const std::filesystem::path& path)
{
    std::ifstream file;
    if (std::error_code ignored; !std::filesystem::is_directory(path, ignored))
        file.open(path, std::ios::binary);
    return file;
}

} // namespace

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream file = OpenFile(path);
    if (!file.is_open())
        throw std::runtime_error("Could not open file");

    const std::streamoff size = file.seekg(0, std::ios::end).tellg();
    std::vector<uint8_t> bytes(std::max<std::streamoff>(size, 0));
    if (!file.seekg(0).read(reinterpret_cast<char*>(bytes.data()), size))
        throw std::runtime_error("Error reading file");
    return bytes;
}

std::string ReadTextFile(const std::filesystem::path& path)
{
    std::ifstream file = OpenFile(path);
    if (!file.is_open())
        file = OpenFile(GetExecutableDirectory() / path);

    std::string text;
    for (char byte = 0; file.get(byte);)
    {
        if (byte != '\r' || file.peek() != '\n')
            text += byte;
    }
    if (text.starts_with(kByteOrderMark))
        text.erase(0, kByteOrderMark.size());
    return text;
}

int64_t GetLastWriteTimeMs(const std::filesystem::path& path)
{
    using namespace std::chrono;
    constexpr sys_days kEpoch = 1601y / January / 1;

    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    return error ? 0 : (floor<milliseconds>(file_clock::to_sys(written)) - kEpoch).count();
}

bool CreateParentDirectories(const std::filesystem::path& file)
{
    std::error_code error;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    return !error;
}

} // namespace Ostrel
