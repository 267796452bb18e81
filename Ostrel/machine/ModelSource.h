#pragma once

#include "Ostrel/machine/MachineDescription.h"

#include <map>
#include <memory>
#include <span>

namespace Ostrel
{

/// Where a machine's meshes come from. Several threads may read from one at a time.
class ModelSource
{
public:
    struct PartMesh
    {
        std::string name;
        std::unique_ptr<Mesh> mesh; ///< Null when it is missing or unreadable.
    };

    virtual ~ModelSource() = default;

    virtual PartMesh LoadPart(const std::string& path) const = 0;

    /// Empty when it is missing or unreadable.
    virtual std::vector<DisplayVertex> LoadHolder(const HolderModel& model) const = 0;
};

/// Files whose paths follow `folder` directly.
class FolderModels : public ModelSource
{
public:
    explicit FolderModels(std::string folder) : m_folder(std::move(folder)) {}

    PartMesh LoadPart(const std::string& path) const override;
    std::vector<DisplayVertex> LoadHolder(const HolderModel& model) const override;

private:
    std::string m_folder;
};

/// Files that the host holds in memory. A part finds its own by the path within `folder`, else by the file name; a
/// holder by its path as written. Of two files with one key, the later counts.
class HostModels : public ModelSource
{
public:
    HostModels(std::span<const HostMachineModel> models, std::string folder);

    PartMesh LoadPart(const std::string& path) const override;
    std::vector<DisplayVertex> LoadHolder(const HolderModel& model) const override;

private:
    using Table = std::map<std::string, const HostMachineModel*>;

    std::string m_folder;
    Table m_byPath;
    Table m_byFileName;
};

} // namespace Ostrel
