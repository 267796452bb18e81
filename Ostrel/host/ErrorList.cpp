#include "Ostrel/host/ErrorList.h"

#include "Ostrel/host/Text.h"

#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace Ostrel
{
namespace
{

struct Error
{
    const char* file;
    uint32_t line;
    const char* function;
    std::u16string message;
};

std::mutex errorMutex;
std::vector<Error> waitingErrors;

/// The end of `path`, so still a static text.
const char* FileName(const char* path)
{
    return path + (std::string_view(path).find_last_of("/\\") + 1);
}

std::vector<Error> TakeWaitingErrors()
{
    const std::lock_guard lock(errorMutex);
    return std::exchange(waitingErrors, {});
}

} // namespace

void AddError(const char* file, uint32_t line, const char* function, std::u16string_view message)
{
    const std::lock_guard lock(errorMutex);
    waitingErrors.push_back({file, line, function, std::u16string(message)});
}

void AddError(std::string_view message, ErrorSource source)
{
    AddError(FileName(source.file), source.line, source.function, MultiByteToWide(message));
}

void AddCurrentException(ErrorSource source) noexcept
{
    try
    {
        try
        {
            throw;
        }
        catch (const std::exception& exception)
        {
            AddError(exception.what(), source);
        }
        catch (...)
        {
            AddError("Unknown exception", source);
        }
    }
    catch (const std::bad_alloc&)
    {
        // Not even the message fits; the failing call's result still tells.
    }
}

void OnGlfwError(int code, const char* description)
{
    AddError("ErrorList", static_cast<uint32_t>(code), "GLFW", MultiByteToWide(description));
}

ErrorArray TakeErrors()
{
    const std::vector<Error> errors = TakeWaitingErrors();
    ErrorArray array{.items = new ErrorRecord[errors.size()]};
    for (const Error& error : errors)
        array.items[array.count++] = {error.file, error.line, error.function, NewHostText(error.message)};
    return array;
}

void DestroyErrors(ErrorArray errors)
{
    if (!errors.items)
        return;
    for (const ErrorRecord& record : std::span(errors.items, errors.count))
        delete[] record.message;
    delete[] errors.items;
}

} // namespace Ostrel
