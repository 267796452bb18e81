// Cutters that a host may give, made at random in families, on every kind of move: each is cut as it sweeps, judged
// against the solid that it truly sweeps, or refused with an error before anything is shown as cut.
//
// A failure names its seed. OSTREL_CUTTER_SEED=N in the environment runs every case of the filter with that seed.

#include "tests/support/SweptCutter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace Testing
{
namespace
{

/// The most entries that one side of a revolved profile can take, which the library mirrors across the axis into
/// the outline that its kernels read; an extruded outline takes twice as many and two more.
constexpr int kSideCapacity = 509;
constexpr int kOutlineCapacity = 1020;

enum class Family
{
    RisingTeeth,   ///< A thread mill of `size` teeth, each up and out, then up and in.
    HookedTeeth,   ///< Each of `size` teeth reaches up, then back in and down under its own crest.
    CurvedHooks,   ///< As HookedTeeth, but each hook falls back in two to four chords.
    Notched,       ///< An extruded block with `size` V-notches of random widths and depths in its lower edge.
    Comb,          ///< An extruded block with `size` even V-notches across its lower edge.
    SideOfSize,    ///< A revolved wave whose side has exactly `size` entries.
    OutlineOfSize, ///< An extruded block whose outline has exactly `size` entries.
    TwoPoints,     ///< A profile of two points, of kind `size`: revolved about its own chord or extruded, no solid.
    BentHooks,     ///< As HookedTeeth, but each side bends out on its way up, and its hook falls to below the bend.
};

const char* NameOf(Family family)
{
    constexpr const char* kNames[] = {"RisingTeeth", "HookedTeeth",   "CurvedHooks", "Notched",  "Comb",
                                      "SideOfSize",  "OutlineOfSize", "TwoPoints",   "BentHooks"};
    return kNames[static_cast<int>(family)];
}

struct Case
{
    Family family;
    int size;
    uint64_t seed;
    MoveCase move;

    /// Past what the library holds, or no solid at all: the library may refuse it.
    bool MayBeRefused() const
    {
        return family == Family::TwoPoints || (family == Family::SideOfSize && size > kSideCapacity) ||
               (family == Family::OutlineOfSize && size > kOutlineCapacity);
    }
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << NameOf(c.family) << " of " << c.size << ", seed " << c.seed << ", on " << c.move.name;
}

using Random = std::mt19937_64;

double Uniform(Random& random, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random);
}

float Jitter(Random& random, double low, double high)
{
    return static_cast<float>(Uniform(random, low, high));
}

/// A revolved mill whose teeth lie between radius 3.5 and 4 over a height of 16, above a neck to 20; `tooth` adds
/// one tooth from the root at `base`, `pitch` high.
template <class Tooth>
CutterCase ToothedMill(int teeth, const Tooth& tooth)
{
    std::vector<ProfileSegment> profile{Line(0, 0), Line(3.5f, 0)};
    const double pitch = 16.0 / teeth;
    for (int k = 0; k < teeth; ++k)
        tooth(profile, k * pitch, pitch);
    profile.insert(profile.end(), {Line(2, 17), Line(2, 20), Line(0, 20)});
    const HostTool tool = ProfileMill(profile);
    return {"", tool, RevolvedSolid(tool)};
}

CutterCase RisingTeeth(int teeth, Random& random)
{
    return ToothedMill(teeth,
                       [&](std::vector<ProfileSegment>& profile, double base, double pitch)
                       {
                           const float crest = Jitter(random, 3.8, 4.0);
                           const double at = Uniform(random, 0.3, 0.7);
                           profile.push_back(Line(crest, static_cast<float>(base + at * pitch)));
                           profile.push_back(Line(3.5f, static_cast<float>(base + pitch)));
                       });
}

CutterCase HookedTeeth(int teeth, Random& random)
{
    return ToothedMill(teeth,
                       [&](std::vector<ProfileSegment>& profile, double base, double pitch)
                       {
                           // The hook's tip lies inside the line from the root to the crest, below the crest.
                           const double crest = Uniform(random, 3.8, 4.0), crestAt = Uniform(random, 0.7, 0.85);
                           const double hookAt = Uniform(random, 0.45, 0.6), inset = Uniform(random, 0.25, 0.5);
                           profile.push_back(
                               Line(static_cast<float>(crest), static_cast<float>(base + crestAt * pitch)));
                           profile.push_back(Line(static_cast<float>(3.5 + inset * hookAt / crestAt * (crest - 3.5)),
                                                  static_cast<float>(base + hookAt * pitch)));
                           profile.push_back(Line(3.5f, static_cast<float>(base + pitch)));
                       });
}

CutterCase CurvedHooks(int teeth, Random& random)
{
    return ToothedMill(teeth,
                       [&](std::vector<ProfileSegment>& profile, double base, double pitch)
                       {
                           // Each point of the hook lies inside the line from the root to the crest: at a share of
                           // the line's reach from radius 3.5 that falls from 1 at the crest to `inset` at the tip,
                           // along a curve that bows out or in.
                           const double crest = Uniform(random, 3.8, 4.0), crestAt = Uniform(random, 0.7, 0.85);
                           const double hookAt = Uniform(random, 0.45, 0.6), inset = Uniform(random, 0.25, 0.5);
                           const double bow = Uniform(random, 0.5, 2.0);
                           const int chords = std::uniform_int_distribution<int>(2, 4)(random);
                           profile.push_back(
                               Line(static_cast<float>(crest), static_cast<float>(base + crestAt * pitch)));
                           for (int j = 1; j <= chords; ++j)
                           {
                               const double u = static_cast<double>(j) / chords;
                               const double at = crestAt + u * (hookAt - crestAt);
                               const double share = 1.0 - (1.0 - inset) * std::pow(u, bow);
                               profile.push_back(Line(static_cast<float>(3.5 + share * at / crestAt * (crest - 3.5)),
                                                      static_cast<float>(base + at * pitch)));
                           }
                           profile.push_back(Line(3.5f, static_cast<float>(base + pitch)));
                       });
}

CutterCase BentHooks(int teeth, Random& random)
{
    return ToothedMill(
        teeth,
        [&](std::vector<ProfileSegment>& profile, double base, double pitch)
        {
            // The side rises in two chords, bending out at `bendAt`, and the hook falls back in, in one to three
            // chords that bow in, to a tip inside the side's first chord: below the foot of its last one.
            const double crest = Uniform(random, 3.8, 4.0), crestAt = Uniform(random, 0.75, 0.85);
            const double bendAt = crestAt * Uniform(random, 0.45, 0.55);
            const double bend = 3.5 + (crest - 3.5) * Uniform(random, 0.7, 0.85);
            const double tipAt = bendAt * Uniform(random, 0.4, 0.7);
            const double tip = 3.5 + (bend - 3.5) * tipAt / bendAt * Uniform(random, 0.3, 0.6);
            const double bow = Uniform(random, 0.5, 1.0);
            const int chords = std::uniform_int_distribution<int>(1, 3)(random);
            profile.push_back(Line(static_cast<float>(bend), static_cast<float>(base + bendAt * pitch)));
            profile.push_back(Line(static_cast<float>(crest), static_cast<float>(base + crestAt * pitch)));
            for (int j = 1; j <= chords; ++j)
            {
                const double u = static_cast<double>(j) / chords;
                profile.push_back(Line(static_cast<float>(crest + (tip - crest) * std::pow(u, bow)),
                                       static_cast<float>(base + (crestAt + u * (tipAt - crestAt)) * pitch)));
            }
            profile.push_back(Line(3.5f, static_cast<float>(base + pitch)));
        });
}

/// A block from x = -4 to 4 and from y = 0 to 9, extruded from -2 to 2, with V-notches in its lower edge: each
/// notch is given by where it starts and ends across the edge, and how deep it reaches.
struct Notch
{
    double from, to, depth;
};

CutterCase NotchedBlock(const std::vector<Notch>& notches, int extraTopPoints = 0)
{
    std::vector<ProfileSegment> outline{Line(-4, 0)};
    for (const Notch& notch : notches)
    {
        if (static_cast<float>(notch.from) != outline.back().x)
            outline.push_back(Line(static_cast<float>(notch.from), 0));
        outline.push_back(Line(static_cast<float>((notch.from + notch.to) / 2), static_cast<float>(notch.depth)));
        outline.push_back(Line(static_cast<float>(notch.to), 0));
    }
    if (outline.back().x != 4.0f)
        outline.push_back(Line(4, 0));
    outline.push_back(Line(4, 9));
    // A zigzag roof, which adds entries above the stock without adding a notch.
    for (int k = 1; k <= extraTopPoints; ++k)
        outline.push_back(Line(static_cast<float>(4.0 - 8.0 * k / (extraTopPoints + 1)), 9.0f + 0.2f * (k % 2)));
    outline.push_back(Line(-4, 9));
    outline.push_back(Line(-4, 0));
    return {"", HostTool().WithExtruded(ToolPart::Cutter, outline, -2, 2), ExtrudedSolid(outline, -2, 2)};
}

CutterCase Notched(int count, Random& random)
{
    // Notches at random places, each in a slot of its own, at least 0.1 wide and up to 3 deep.
    const double slot = 7.8 / count;
    std::vector<Notch> notches;
    for (int k = 0; k < count; ++k)
    {
        const double width = Uniform(random, 0.1, std::min(2.0, slot - 0.05));
        const double from = -3.9 + k * slot + Uniform(random, 0.0, slot - width - 0.05);
        notches.push_back({from, from + width, Uniform(random, 0.2, 3.0)});
    }
    return NotchedBlock(notches);
}

/// Notches across the whole lower edge, each as wide as the next.
std::vector<Notch> EvenNotches(int count, double depth)
{
    std::vector<Notch> notches;
    for (int k = 0; k < count; ++k)
        notches.push_back({-4.0 + 8.0 * k / count, k + 1 == count ? 4.0 : -4.0 + 8.0 * (k + 1) / count, depth});
    return notches;
}

CutterCase Comb(int count, Random& random)
{
    return NotchedBlock(EvenNotches(count, Uniform(random, 0.3, 1.0)));
}

/// A revolved profile whose side rises in `entries` steps from radius 4 at the tip to the axis at 20, alternately
/// out and in, so that none is on a line with its neighbours.
CutterCase SideOfSize(int entries, Random& random)
{
    std::vector<ProfileSegment> profile{Line(0, 0), Line(4, 0)};
    const int waves = entries - 1;
    const double amplitude = Uniform(random, 0.05, 0.3);
    for (int k = 1; k <= waves; ++k)
        profile.push_back(Line(static_cast<float>(4.0 - (k % 2) * amplitude), static_cast<float>(18.0 * k / waves)));
    profile.push_back(Line(2, 20));
    profile.push_back(Line(0, 20));
    const HostTool tool = ProfileMill(profile);
    return {"", tool, RevolvedSolid(tool)};
}

/// An extruded block whose outline has exactly `entries` entries: the lower edge in even notches, the rest on its
/// roof.
CutterCase OutlineOfSize(int entries, Random& random)
{
    // Each notch takes two entries, and the three other corners three.
    const int count = std::min((entries - 3) / 2, 200);
    return NotchedBlock(EvenNotches(count, Uniform(random, 0.3, 1.0)), entries - 3 - 2 * count);
}

CutterCase TwoPoints(int kind, Random& random)
{
    const float x = Jitter(random, 1.0, 4.0), y = Jitter(random, 5.0, 20.0);
    const std::vector<std::vector<ProfileSegment>> profiles{
        {Line(x, 0), Line(x, y)}, {Line(0, 0), Line(x, y)}, {Line(x, 0), Line(0, y)}, {Line(-x, 0), Line(x, y)}};
    const std::vector<ProfileSegment>& profile = profiles[static_cast<size_t>(kind) % profiles.size()];
    if (kind % 4 == 3)
        return {"", HostTool().WithExtruded(ToolPart::Cutter, profile, -2, 2), ExtrudedSolid(profile, -2, 2)};

    const HostTool tool = ProfileMill(profile);
    return {"", tool, RevolvedSolid(tool)};
}

CutterCase Generate(Family family, int size, uint64_t seed)
{
    Random random(seed);
    switch (family)
    {
    case Family::RisingTeeth: return RisingTeeth(size, random);
    case Family::HookedTeeth: return HookedTeeth(size, random);
    case Family::CurvedHooks: return CurvedHooks(size, random);
    case Family::BentHooks: return BentHooks(size, random);
    case Family::Notched: return Notched(size, random);
    case Family::Comb: return Comb(size, random);
    case Family::SideOfSize: return SideOfSize(size, random);
    case Family::OutlineOfSize: return OutlineOfSize(size, random);
    case Family::TwoPoints: return TwoPoints(size, random);
    }
    return {};
}

/// Cases that do not pass yet, each with what it shows; OSTREL_RUN_KNOWN_FAULTS in the environment runs them. A fault
/// of the exact model alone lets the grid be judged still.
struct KnownFault
{
    Family family;
    int size;
    const char* move; ///< Null for every move.
    bool modelOnly;
    const char* reason;
};

const std::array<KnownFault, 0> kKnownFaults{};

const KnownFault* KnownFaultOf(const Case& c)
{
    for (const KnownFault& fault : kKnownFaults)
        if (fault.family == c.family && fault.size == c.size && (!fault.move || c.move.name == fault.move))
            return &fault;
    return nullptr;
}

uint64_t SeedOf(const Case& c)
{
    const char* replay = std::getenv("OSTREL_CUTTER_SEED");
    return replay ? std::strtoull(replay, nullptr, 10) : c.seed;
}

/// Cuts the case's cutter on its move through the exports, and judges it against the solid that the cutter sweeps.
void ExpectCutAsItSweepsOrRefused(const Case& c)
{
    const KnownFault* fault = KnownFaultOf(c);
    if (fault && !fault->modelOnly && !RunKnownFaults())
        GTEST_SKIP() << fault->reason;
    const uint64_t seed = SeedOf(c);
    SCOPED_TRACE(testing::Message() << NameOf(c.family) << " of " << c.size << ", seed " << seed
                                    << "; OSTREL_CUTTER_SEED=" << seed << " replays it");
    CutterCase cutter = Generate(c.family, c.size, seed);
    cutter.name = NameOf(c.family);
    SweptCut cut(cutter, c.move);
    if (!cut.errors.empty())
    {
        std::cout << "refused: " << cut.errors.front() << "\n";
        ASSERT_TRUE(c.MayBeRefused()) << "a cutter that the library holds is refused: " << cut.errors.front();
        EXPECT_TRUE(cut.surface.HasSameGeometry(cut.uncut)) << "refused after it cut: " << cut.errors.front();
        return;
    }
    ExpectCutsAsItSweeps(cut, fault ? fault->reason : nullptr);
}

class GeneratedCutter : public testing::TestWithParam<Case>
{
};

TEST_P(GeneratedCutter, IsCutAsItSweepsOrRefusedBeforeItCuts)
{
    ExpectCutAsItSweepsOrRefused(GetParam());
}

/// A mill of 52 teeth whose hooks curve back in two to four chords, on a move whose axis turns: its lines loop through
/// so many chords that a driver which ends an invocation's loops after a count kept for eight invocations together
/// ended some before the library's own count ran out, and 2.4 % of the grid's points were left more than 1/32 cell
/// short, without a word. Now each line walks only the window of the profile that its heights meet.
#ifndef OSTREL_LONG_RUN // Which takes it among its cases.
TEST(LongCutters, ACurvedHookMillOfFiftyTwoTeethOnATurningAxisIsCutAsItSweeps)
{
    ExpectCutAsItSweepsOrRefused({Family::CurvedHooks, 52, 1010, TurningAxis()});
}
#endif

/// The reference itself, where the crest of a hooked tooth grazes a point as the tool passes across its axis: the
/// distance dips there for some hundredths of a millimetre of an 18 mm move, between the samples that the teeth's pitch
/// along the axis asks for. A scan of the move in steps of a micrometre finds how near the crest comes.
TEST(SweptCutterReference, FindsWhereTheCrestOfAHookedToothGrazesAPoint)
{
    Random random(21);
    const CutterCase cutter = HookedTeeth(20, random);
    const MoveCase line = Line3Axis();
    const glm::dvec3 point(8.6944, 6.5203, -1.1117);

    double scanned = HUGE_VAL;
    constexpr int kSteps = 20000;
    for (size_t i = 1; i < line.poses.size(); ++i)
        for (int k = 0; k <= kSteps; ++k)
        {
            const glm::dvec3 tip = glm::mix(line.poses[i - 1].tip, line.poses[i].tip, static_cast<double>(k) / kSteps);
            scanned = std::min(scanned, cutter.solid.Distance(point - tip));
        }
    ASSERT_LT(std::abs(scanned), 1e-3) << "the point lies on the crest's track";
    EXPECT_NEAR(SweepDistance(cutter.solid, line.poses, point, 2.0), scanned, 1e-4);
}

/// A walk of the profile that the loop budget stops just after a tooth's side, before it reaches the hook, holds that
/// side alone, which stands for the slab between it and the axis and so fills the hollow under the hook. A tool that
/// turns all but in place leaves those hollows uncut, and material once carved stays carved, whatever the host cuts
/// again: so the cut that runs out of a small budget is the sweep, as the full budget's is. The teeth's hooks fall far
/// back in, so that a hollow filled would lie deeper than any cell. At the full budget the lines that meet the teeth
/// loop so much that a driver which counts the loops of eight invocations together ends some of them early, which
/// left 0.4 % of the grid's points up to 0.18 off where the cut stopped; each is caught and cut again, split.
TEST(SweptCutterBudget, AHookedMillWhoseWalkRunsOutAtASideCutsNothingOfTheHollowUnderItsHook)
{
    std::vector<ProfileSegment> profile{Line(0, 0), Line(2, 0)};
    for (const float base : {0.0f, 4.0f, 8.0f, 12.0f})
        profile.insert(profile.end(), {Line(5, base + 3.2f), Line(3, base + 1.6f), Line(2, base + 4)});
    profile.insert(profile.end(), {Line(2, 20), Line(0, 20)});
    const HostTool tool = ProfileMill(profile);
    const CutterCase cutter{"BarbedTeeth", tool, RevolvedSolid(tool)};
    const auto tilted = [](double degrees)
    { return glm::dvec3(std::sin(glm::radians(degrees)), 0.0, std::cos(glm::radians(degrees))); };
    const MoveCase turn{"TurnAllButInPlace", false, {{{-4, 0, -8}, tilted(-20)}, {{-3.8, 0, -8}, tilted(20)}}};
    // The full budget, and one at which the lines that meet the teeth run out partway along the turn's sweeps.
    for (const int32_t budget : {0, 300})
    {
        SCOPED_TRACE(testing::Message() << "a loop budget of " << budget);
        OSV_SetInt(nullptr, "LoopBudget", budget);
        const SweptCut cut(cutter, turn);
        OSV_SetInt(nullptr, "LoopBudget", 0);
        EXPECT_TRUE(cut.errors.empty());
        EXPECT_GT(cut.uncut.Volume() - cut.surface.Volume(), 100.0);
        // A hollow filled lies several cells off; a line that grazes the sweep finds it within a cell.
        const Deviations grid = cut.GridDeviations();
        EXPECT_LE(grid.worst, cut.GridWithin()) << grid;
        // Whole, each line is cut as it sweeps; split, the seams of its pieces may lie further off, within the cell.
        if (budget == 0)
        {
            EXPECT_GE(grid.ShareWithin(cut.GridClose()), 0.999) << grid;
        }
    }
}

/// One cutter of each family on every move, small enough to judge quickly, and the revolved side at the capacity on a
/// line. The long run takes every size, and the extruded outline at the capacity, whose fine roof is slow to judge.
[[maybe_unused]] std::vector<Case> PlainCases()
{
    const struct
    {
        Family family;
        int size;
        uint64_t seed;
    } cutters[] = {
        {Family::RisingTeeth, 20, 11},
        {Family::HookedTeeth, 20, 21},
        {Family::CurvedHooks, 20, 22},
        {Family::BentHooks, 20, 23},
        {Family::Notched, 6, 31},
        {Family::Comb, 20, 41},
        {Family::SideOfSize, kSideCapacity, 51},
        {Family::SideOfSize, kSideCapacity + 1, 52},
        {Family::OutlineOfSize, kOutlineCapacity + 1, 62},
        {Family::TwoPoints, 0, 71},
        {Family::TwoPoints, 3, 74},
    };
    std::vector<Case> cases;
    for (const auto& [family, size, seed] : cutters)
        for (const MoveCase& move : Moves())
            if ((size != kSideCapacity && size != kOutlineCapacity) || move.name == "Line")
                cases.push_back({family, size, seed, move});
    return cases;
}

/// Cutters of every family at sizes drawn from their seeds, each on every move.
[[maybe_unused]] std::vector<Case> LongCases()
{
    constexpr uint64_t kFirstSeed = 1000;
    constexpr uint64_t kSeeds = 64;
    std::vector<Case> cases;
    for (uint64_t seed = kFirstSeed; seed < kFirstSeed + kSeeds; ++seed)
    {
        Random random(seed);
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        const auto family = static_cast<Family>(seed % 8);
        const int size = family == Family::RisingTeeth     ? pick(10, (kSideCapacity - 2) / 2)
                         : family == Family::HookedTeeth   ? pick(10, (kSideCapacity - 2) / 3)
                         : family == Family::CurvedHooks   ? pick(10, (kSideCapacity - 5) / 5)
                         : family == Family::Notched       ? pick(1, 10)
                         : family == Family::Comb          ? pick(1, 200)
                         : family == Family::SideOfSize    ? pick(kSideCapacity, kSideCapacity + 1)
                         : family == Family::OutlineOfSize ? pick(kOutlineCapacity, kOutlineCapacity + 1)
                                                           : pick(0, 3);
        for (const MoveCase& move : Moves())
            cases.push_back({family, size, seed, move});
    }
    // Bent hooks, for every eighth seed.
    for (uint64_t seed = kFirstSeed; seed < kFirstSeed + kSeeds; seed += 8)
    {
        Random random(seed);
        const int size = std::uniform_int_distribution<int>(10, (kSideCapacity - 5) / 5)(random);
        for (const MoveCase& move : Moves())
            cases.push_back({Family::BentHooks, size, seed, move});
    }
    return cases;
}

#ifdef OSTREL_LONG_RUN
const std::vector<Case> kCases = LongCases();
#else
const std::vector<Case> kCases = PlainCases();
#endif

INSTANTIATE_TEST_SUITE_P(Host, GeneratedCutter, testing::ValuesIn(kCases),
                         [](const auto& info)
                         {
                             return std::string(NameOf(info.param.family)) + std::to_string(info.param.size) + "Seed" +
                                    std::to_string(info.param.seed) + "On" + info.param.move.name;
                         });

} // namespace
} // namespace Testing
