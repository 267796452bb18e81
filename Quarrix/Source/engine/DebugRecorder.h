#pragma once

#include "Quarrix/Source/engine/EngineInputs.h"

#include <filesystem>

/// Captures all that a step of the engine depends on in one file, so that it can be replayed under a debugger.
///
/// Numbers are little-endian, tags are 32 bits, and a blob is a 64-bit length followed by that many bytes. The file is
/// a header word, 8 with a field and 10 without, and a blob for each section, which begins with its tag.
namespace Qrx::DebugRecorder
{
/// `model` is the one published last; it stands in for the field when there is none.
std::vector<std::byte> EncodeStep(const EngineInputs& inputs, const QRX_API::StockModel::Arrays& model);

/// Replaces the file and says so on the standard output. Throws when it cannot.
void WriteStep(const std::filesystem::path& path, const EngineInputs& inputs, const QRX_API::StockModel::Arrays& model);
} // namespace Qrx::DebugRecorder
