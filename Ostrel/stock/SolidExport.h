#pragma once

#include "Ostrel/host/MessageSink.h"

#include <filesystem>
#include <future>
#include <optional>

namespace Ostrel
{

class StockMeshBuilder;

/// Writes a stock as a binary STL file, on a thread of its own and one file at a time. Used under the view lock;
/// destruction waits for the file.
class SolidExport
{
public:
    struct Request
    {
        std::filesystem::path path;
        double scale = 1.0;     ///< From millimetres to the file's unit.
        double tolerance = 0.0; ///< The most that decimation may cost; a small share of a cell limits it too.
        MessageSink sink;
    };

    /// False while another export runs.
    bool Start(Request request, const StockMeshBuilder& builder);

    /// Starts the thread as soon as the builder has the mesh of the stock that was asked for.
    void Update(const StockMeshBuilder& builder);

    /// Until this is false, a change of the stock would reach the file.
    bool AwaitsMesh() const { return m_request.has_value(); }

    bool IsBusy() const;

private:
    std::optional<Request> m_request;
    std::uint64_t m_handOver = 0;
    std::future<void> m_writing;
};

} // namespace Ostrel
