/*
 * Expands pairs of names into pairs of collision sides. A name gives one side, an axis letter one
 * for each model on that axis, and the two lists are crossed: two models against three make six
 * pairs. A set drops duplicates and sorts. Model sides are indices into `models`, so they hold as
 * long as its entries keep their places.
 */
#include "Ostrel/machine/definition/ResolveCollisionPairs.h"

#include <algorithm>
#include <set>

namespace Ostrel
{
namespace
{

using enum CollisionSideKind;

constexpr std::pair<std::string_view, CollisionSideKind> kSolidNames[] = {
    {"Workpiece", Workpiece}, {"Fixture", Fixture}, {"Tool", Tool}, {kRevolverToolsName, RevolverTools}};

CollisionSide SideNamed(const std::string& name, std::span<const MachineModelEntry> models)
{
    // The fixed names come first, so a model whose path equals one of them cannot be named here.
    for (const auto& [word, kind] : kSolidNames)
        if (name == word)
            return {.kind = kind};

    // Paths must match exactly, and the first of several equal ones is taken.
    const auto model = std::ranges::find(models, name, &MachineModelEntry::path);
    if (model == models.end())
        return {};
    return {.kind = MachineModel, .modelIndex = static_cast<int32_t>(model - models.begin())};
}

std::vector<CollisionSide> SidesNamed(const std::string& name, std::span<const MachineModelEntry> models)
{
    const AxisLetterCode letter = AxisLetterCodeFromText(name);
    if (letter == AxisLetterCode::None)
        return {SideNamed(name, models)};

    std::vector<CollisionSide> sides;
    // Goes by path through SideNamed, so that the entry for the revolver's tools becomes
    // RevolverTools, not a model.
    for (const MachineModelEntry& model : models)
        if (model.axis == letter)
            sides.push_back(SideNamed(model.path, models));
    return sides;
}

bool IsCheckable(CollisionSideKind a, CollisionSideKind b)
{
    // Sorting the kinds lets one test cover both orders of a pair. It rests on the order of the
    // enumerators, so moving them can change which pairs pass.
    const auto [lesser, greater] = std::minmax(a, b);
    return greater != None && !(lesser == Workpiece && greater == RevolverTools);
}

} // namespace

std::vector<CollisionPair> ResolveCollisionPairs(std::span<const CollisionPairNames> names,
                                                 std::span<const MachineModelEntry> models)
{
    std::set<CollisionPair, CollisionPairLess> pairs = {{{.kind = Tool}, {.kind = Workpiece}},
                                                        {{.kind = Tool}, {.kind = Fixture}}};
    for (const CollisionPairNames& pair : names)
    {
        const std::vector<CollisionSide> seconds = SidesNamed(pair.second, models);
        for (const CollisionSide& first : SidesNamed(pair.first, models))
            for (const CollisionSide& second : seconds)
                if (IsCheckable(first.kind, second.kind))
                    pairs.insert({first, second});
    }
    return {pairs.begin(), pairs.end()};
}

} // namespace Ostrel
