/// A machine definition with its model files, all in memory.
#pragma once

#include "Ostrel/Machine.h"

#include <map>
#include <string>
#include <vector>

namespace Example
{

struct MachineKit
{
    std::u16string definition;
    std::map<std::u16string, std::string> files; ///< STL bytes, by the path that the definition gives.

    /// The records point into the kit.
    std::vector<Ostrel::HostMachineModel> Models() const
    {
        std::vector<Ostrel::HostMachineModel> models;
        for (const auto& [path, bytes] : files)
            models.push_back({.bytes = reinterpret_cast<const uint8_t*>(bytes.data()),
                              .byteCount = static_cast<uint32_t>(bytes.size()),
                              .path = path.c_str()});
        return models;
    }

    void LoadInto(Ostrel::Render* view) const
    {
        OSV_CreateMachine(view, definition.c_str(), Ostrel::DefinitionLayout::Definition, Ostrel::MachineUnit::Metric);
        OSV_LoadMachineModels(view, Ostrel::ToHostArray(Models()));
    }
};

} // namespace Example
