/*
 * Keeps the two process-wide handlers in atomics, so one thread may install a handler while
 * another reports, without a lock. With no handler installed, an error still reaches the standard
 * error stream, whereas a context mismatch is printed there only when the platform uses debug
 * contexts.
 */
#include "Quarrix/Source/gl/Diagnostics.h"

#include "Platform/GlWindow.h"
#include "Platform/System.h"

#include <atomic>
#include <cstdio>

namespace Qrx
{
namespace
{

std::atomic<ErrorHandler> errorHandler{nullptr};
std::atomic<ContextMismatchHandler> mismatchHandler{nullptr};

} // namespace

ErrorHandler SetErrorHandler(ErrorHandler handler)
{
    return errorHandler.exchange(handler);
}

void ReportError(const std::string& message, const std::source_location& where)
{
    // Loaded once into a local: a handler removed by another thread between the test and the call
    // cannot become a null call.
    if (const ErrorHandler handler = errorHandler.load())
        handler(message, where);
    else
        std::fprintf(stderr, "%s:%u: %s\n", where.file_name(), where.line(), message.c_str());
}

ContextMismatchHandler SetContextMismatchHandler(ContextMismatchHandler handler)
{
    return mismatchHandler.exchange(handler);
}

void BreakOnContextMismatch(const ContextAssertion& where)
{
    Platform::BreakIntoDebugger();
    if (const ContextMismatchHandler handler = mismatchHandler.load())
        handler(where);
    else if (Platform::UsesDebugContexts())
        std::fprintf(stderr, "OpenGL error: %s was called outside its context\n", where.function_name());
}

} // namespace Qrx
