/// How the library speaks of faults. It has no error list of its own; whoever uses it installs the handlers.
#pragma once

#include <source_location>
#include <string>

namespace Qrx
{

using ErrorHandler = void (*)(const std::string& message, const std::source_location& where);

/// Installs the process-wide handler, which may be called on any thread, and returns the previous one.
/// Without one, errors go to the standard error stream.
ErrorHandler SetErrorHandler(ErrorHandler handler);

void ReportError(const std::string& message, const std::source_location& where = std::source_location::current());

/// Where a GL object was used while its context was not current.
using ContextAssertion = std::source_location;
using ContextMismatchHandler = void (*)(const ContextAssertion& where);

/// Installs the process-wide observer of failed context checks, and returns the previous one.
ContextMismatchHandler SetContextMismatchHandler(ContextMismatchHandler handler);

/// Stops in an attached debugger, tells the observer, if there is one, and returns.
void BreakOnContextMismatch(const ContextAssertion& where);

} // namespace Qrx
