#pragma once

#include "Ostrel/Library.h"

#include <string_view>

/// The process-wide list of errors that wait for the host. Any thread may add to it.
namespace Ostrel
{

/// `file` and `function` are handed to the host as they are, so they must be string literals.
void AddError(const char* file, uint32_t line, const char* function, std::u16string_view message);

/// A place in the source; as a default argument it is the place of the call.
struct ErrorSource
{
    explicit ErrorSource(const char* functionName = __builtin_FUNCTION(), const char* filePath = __builtin_FILE(),
                         uint32_t lineNumber = __builtin_LINE())
        : function(functionName), file(filePath), line(lineNumber)
    {
    }

    const char* function;
    const char* file;
    uint32_t line;
};

/// Adds a UTF-8 message under the caller's file name, line and function.
void AddError(std::string_view message, ErrorSource source = ErrorSource());

/// Adds the exception being handled; call it in a catch block.
void AddCurrentException(ErrorSource source = ErrorSource()) noexcept;

/// Adds an error of the window system.
void OnGlfwError(int code, const char* description);

/// Empties the list into an array that the caller frees with DestroyErrors.
ErrorArray TakeErrors();
void DestroyErrors(ErrorArray errors);

} // namespace Ostrel
