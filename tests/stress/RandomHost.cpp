/*
 * Runs the OSV_ interface under load from several threads that draw their calls and arguments from
 * seeded random values, and collects what goes wrong as text. Two hosts share the table of
 * exports, the builders of odd records and the traces: one opens, uses and closes views in a few
 * slots, the other keeps a single view working and times each call. A worker picks an export,
 * hands it a Call with the view and the values to draw from, and the export's entry builds its
 * arguments, calls the interface and reads what comes back. Around each call of a worker a Trace
 * is begun and ended, which a watchdog thread polls so that it can end the process when a call
 * hangs. Workers are joined before the last views are closed, and the library is terminated after
 * that.
 */
#include "tests/stress/RandomHost.h"

#include "examples/Mill.h"
#include "tests/support/HostToolpath.h"
#include "tests/support/HostTools.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <thread>

namespace Testing
{
namespace
{

using Clock = std::chrono::steady_clock;

// Fewer slots than calls in flight make threads meet on the same view, and make a close wait for
// the calls that others still have under way there.
constexpr size_t kViewSlots = 3;
// The limit holds for each thread's trace, so a hang report stays short enough to read.
constexpr size_t kRememberedCalls = 12;

/// Chances, in percent, of the calls that change which views exist; the rest call an export.
constexpr uint32_t kCreateChance = 4;
constexpr uint32_t kCloseChance = 3;

// Each byte becomes one UTF-16 unit and nothing is decoded, so this holds for ASCII text only.
std::u16string Wide(const std::string& text)
{
    return {text.begin(), text.end()};
}

/// The files that calls name, good and bad.
class Files
{
public:
    // Writes the files first and then fills m_paths, which is not changed afterwards. Threads can
    // therefore share one object without a lock.
    Files()
    {
        const Example::MachineKit mill = Example::MakeMill();
        for (const auto& [name, bytes] : mill.files)
            m_folder.Write(std::filesystem::path("mill") / std::string(name.begin(), name.end()), bytes);
        // The definition lies on disk beside the models for the calls that take a path, and stays
        // in memory for OSV_CreateMachine, which takes the text.
        m_folder.Write("mill/Definition.json", std::string(mill.definition.begin(), mill.definition.end()));
        definition = mill.definition;

        const std::string box = Example::Solid().Box({-5, -5, -5}, {5, 5, 5}).ToStl();
        // The bytes follow from the index alone, so the file is the same in each run: index 0
        // gives 0, index 1 gives 7919 % 251 = 138, index 2 gives 25.
        std::string garbage(300, '\0');
        for (size_t i = 0; i < garbage.size(); ++i)
            garbage[i] = static_cast<char>(i * 7919 % 251);
        // A binary STL has an 80-byte header and a little-endian triangle count in the next four
        // bytes. Keeping 84 bytes and raising the lowest byte of the count to 255 promises at
        // least 255 triangles where none follow.
        std::string claimsTooMuch = box.substr(0, 84);
        claimsTooMuch[80] = '\xff';

        // A map walks its names in sorted order, so the position of each file in m_paths is fixed,
        // and an index drawn from a seed names the same file in each run.
        for (const auto& [name, bytes] : std::map<std::string, std::string>{{"box.stl", box},
                                                                            {"garbage.stl", garbage},
                                                                            {"empty.stl", ""},
                                                                            {"short.stl", claimsTooMuch},
                                                                            {"garbage.idxlist", garbage},
                                                                            {"garbage.ToolData", garbage},
                                                                            {"mill.json", "{"}})
            m_paths.push_back(Wide(m_folder.Write(name, bytes).string()));
        // Nothing writes this file here, so the path names a file that is not there.
        m_paths.push_back(Wide((m_folder / "missing.stl").string()));
        m_paths.push_back(Wide((m_folder / "mill").string() + "/"));
        // The loop above has already added this path, so it holds two of the 14 entries and is
        // drawn twice as often as another.
        m_paths.push_back(Wide((m_folder / "mill.json").string()));
        // This path and the next are places to export to. Until an export has written them, a call
        // that reads them finds no file.
        m_paths.push_back(Wide((m_folder / "out" / "export.stl").string()));
        m_paths.push_back(Wide((m_folder / "export.KorvaSimData").string()));
        m_paths.push_back(Wide(m_folder.Path().string()));
        m_paths.push_back(u"");
        // The folder for export.stl is made here, since a file cannot be created in a folder that
        // does not exist.
        std::filesystem::create_directory(m_folder / "out");
        boxStl = box;
    }

    /// A path of the folder's, or null.
    const char16_t* Path(OddValues& odd) const
    {
        // The pointer leads into a string of m_paths, so it holds for as long as this object does.
        // One draw in ten is null, and the others are spread evenly over the entries.
        return odd.Chance(0.1) ? nullptr : m_paths[odd.Below(static_cast<uint32_t>(m_paths.size()))].c_str();
    }

    std::u16string definition;
    std::string boxStl;

private:
    // The folder belongs to this object, so the paths are meant for use only while it lives.
    TempFolder m_folder;
    std::vector<std::u16string> m_paths;
};

/// What each thread did last, for the watchdog to tell.
class Trace
{
public:
    // Begin and End come in pairs on the thread that owns the trace, while the watchdog reads from
    // its own thread; hence the lock in every method. Calls must not nest, since there is only one
    // start time and one flag.
    void Begin(std::string call)
    {
        const std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
        // The check follows the push, so the list holds 13 entries for a moment and then drops the
        // oldest.
        if (m_calls.size() > kRememberedCalls)
            m_calls.pop_front();
        m_started = Clock::now();
        m_inCall = true;
    }

    void End()
    {
        const std::lock_guard lock(m_mutex);
        // The name stays in the list, so a report also shows the calls that have returned.
        m_inCall = false;
    }

    /// How long the present call has run; nothing between calls.
    std::optional<Clock::duration> Running() const
    {
        const std::lock_guard lock(m_mutex);
        // The flag and the start time are read under one lock. Without it the watchdog could pair
        // a new call with the start of the one before and see a hang that is none.
        return m_inCall ? std::optional(Clock::now() - m_started) : std::nullopt;
    }

    /// The call under way, or the last one.
    std::string Current() const
    {
        const std::lock_guard lock(m_mutex);
        return m_calls.empty() ? std::string("nothing") : m_calls.back();
    }

    // Gives the calls oldest first, one to a line, so the last line is the call under way if there
    // is one.
    std::string Last() const
    {
        const std::lock_guard lock(m_mutex);
        std::string text;
        for (const std::string& call : m_calls)
            text += "    " + call + "\n";
        return text;
    }

private:
    // Mutable, because the const readers have to lock as well.
    mutable std::mutex m_mutex;
    std::deque<std::string> m_calls;
    // Taken from a steady clock, so setting the system time cannot make a call look longer than it
    // is.
    Clock::time_point m_started;
    bool m_inCall = false;
};

/// A listener that calls back into its view, as hosts do.
class ReentrantListener final : public CallbackListener
{
public:
    void Notify(ListenerCode code, int32_t value) override
    {
        // The count picks the call, so the five cases take turns: the first notification tries to
        // close the view, the fifth asks a question, and the sixth tries to close again.
        const uint64_t count = ++notifications;
        // The pointer is loaded once, so the whole notification uses one value even if the slot's
        // owner changes it meanwhile.
        Render* const open = view.load();
        switch (count % 5)
        {
        // The code becomes unsigned before the remainder is taken, so the question is from 0 to 43
        // whatever the sign of the code.
        case 0: OSV_Question(open, static_cast<Question>(static_cast<uint32_t>(code) % 44)); break;
        case 1:
            // A view must refuse to be closed from inside its own listener and return -1. The flag
            // only ever goes from true to false, so one breach stays visible until Run reads it
            // after the views are closed.
            if (OSV_CloseView(open) != -1)
                refusedClose = false;
            break;
        case 2: OSV_GetStockRemovalSettings(open); break;
        case 3: OSV_SetProgress(open, value / 100.0, ProgressMode::TimeFraction); break;
        default: break;
        }
    }

    // Atomic, as are the two below, because notifications may read and write them on other threads
    // than the one that opens and closes the view.
    std::atomic<Render*> view = nullptr;
    std::atomic<uint64_t> notifications = 0;
    std::atomic<bool> refusedClose = true;
};

/// A view that threads share. Calls borrow it; only creating and closing need it alone.
struct Slot
{
    // Null while the slot is empty. Only a change run by ViewPool::Alone, or a host that has no
    // other threads using the slot, may write it.
    Render* view = nullptr;
    // Guarded, like `alone`, by the pool's mutex and not by `results`.
    unsigned borrowers = 0;
    bool alone = false; ///< Being created or closed.
    // Made once and kept, so that a slot can open one embedded view after another in the same
    // window.
    std::unique_ptr<HostWindow> window;
    ReentrantListener listener;
    std::mutex results; ///< Held from a call that returns the view's array until the host has read it.
};

// A lock for many readers or one writer on each slot, made of a count and a flag under one mutex.
// Each Borrow needs a Return for the same index. A thread that calls Alone on a slot it has
// borrowed itself waits for ever, because its own borrow never ends.
class ViewPool
{
public:
    ViewPool()
    {
        for (Slot& slot : m_slots)
            slot.window = std::make_unique<HostWindow>(240, 180);
    }

    // Takes no lock. The caller must have borrowed the slot, hold it alone, or know that no other
    // thread changes it.
    Slot& At(size_t index) { return m_slots[index]; }

    /// The view of the slot, possibly null, which stays open until Return.
    Render* Borrow(size_t index)
    {
        std::unique_lock lock(m_mutex);
        Slot& slot = m_slots[index];
        // Waiting gives up the mutex, so whoever holds the slot alone can come back to clear the
        // flag.
        m_changed.wait(lock, [&] { return !slot.alone; });
        // Counted even when the view is null, so that Return is due after every Borrow without a
        // look at the result.
        ++slot.borrowers;
        return slot.view;
    }

    void Return(size_t index)
    {
        const std::lock_guard lock(m_mutex);
        --m_slots[index].borrowers;
        // All slots share one condition, so everyone is woken: a single wake-up could go to a
        // thread that waits for another slot, and be lost.
        m_changed.notify_all();
    }

    /// Runs `change` on the slot while nobody borrows it.
    template <class Change>
    void Alone(size_t index, Change&& change)
    {
        Slot& slot = m_slots[index];
        {
            std::unique_lock lock(m_mutex);
            // A thread waiting here does not hold off new borrowers, so it gets its turn at the
            // first moment it finds nobody using the slot.
            m_changed.wait(lock, [&] { return !slot.alone && slot.borrowers == 0; });
            // The flag now keeps others out, and the mutex is released at the end of this block.
            // Opening or closing a view can thus take its time while the other slots stay in use.
            slot.alone = true;
        }
        change(slot);
        // The mutex is taken again only to clear the flag, after the change has ended, so a new
        // borrower sees the slot's view as the change left it.
        const std::lock_guard lock(m_mutex);
        slot.alone = false;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // An array of fixed size, since a slot holds a mutex and atomics and cannot be moved.
    // References that At returns stay good for the life of the pool.
    std::array<Slot, kViewSlots> m_slots;
};

/// One export call: the view (maybe null), the values to draw from, and a place for findings.
struct Call
{
    // The view as the caller found it in the slot. It stays open during the call because the slot
    // is borrowed, or because the host closes it only after its workers have ended.
    Render* view;
    Slot& slot;
    OddValues& odd;
    const Files& files;
    // May be called from inside an export's entry, so the caller must not hold the lock that
    // guards its list of findings during the run.
    std::function<void(std::string)> fault;
    // Passed on to OddStock, where it permits grids with many cells.
    bool fineStocks;
    bool resultsHeld = false; ///< The caller holds the slot's results lock already.
};

/// The slot's results lock for a call that reads the view's arrays, unless its caller holds it already.
std::unique_lock<std::mutex> HoldResults(Call& call)
{
    // A std::mutex cannot be locked twice by one thread, so a caller that holds it already gets a
    // lock that owns nothing. Otherwise the result must live until the array has been read,
    // because another call on the view may replace the array.
    return call.resultsHeld ? std::unique_lock<std::mutex>() : std::unique_lock(call.slot.results);
}

// True for an empty list.
bool Finite(std::span<const float> values)
{
    return std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); });
}

// Builders of odd records.

HostTool OddTool(OddValues& odd)
{
    // Drawn ahead of the choice, so that the first four shapes share them. The profile mill leaves
    // them unused and draws the end of its second line instead.
    const float radius = odd.LengthF(10);
    const float length = odd.LengthF(60);
    HostTool tool;
    switch (odd.Below(5))
    {
    case 0: tool = FlatMill(radius, length); break;
    case 1: tool = BallMill(radius, length); break;
    case 2: tool = ConeMill(radius, odd.LengthF(10), length); break;
    case 3: tool = RectangularInsert(radius, length, odd.Length(5)); break;
    default: tool = ProfileMill({Line(0, 0), Line(odd.LengthF(), odd.LengthF())}); break;
    }
    if (odd.Chance(0.3))
        tool.WithShank(odd.LengthF(10), odd.LengthF(80));
    if (odd.Chance(0.3))
        tool.WithHolder(odd.LengthF(30), odd.LengthF(120));
    // Toolpaths from OddToolpath ask for T1 and T2 only, so a table may lack the wanted tool, hold
    // it twice, or hold tools that no move uses.
    const char* ids[] = {"T1", "T2", "", "unknown"};
    tool.Id(ids[odd.Below(4)]).Number(odd.Index(4));
    ToolTableEntry& entry = tool.Entry();
    // OddTools adds at most two meshes, so even an ordinary draw of 0 to 2 can lie one beyond the
    // list. The rare draws are -1 and the two extremes of the type.
    entry.meshIndex = odd.Signed(2);
    // Mostly 0 or 1, but now and then any byte, as a host could leave in a field that is meant as
    // a flag.
    entry.offsetFromProfile = odd.Byte();
    entry.offset[2] = odd.LengthF();
    entry.orientationMode = odd.Kind<OrientationMode>(3);
    // The count is tested before the draw: Below(0) would wrap its upper bound round to the
    // largest number and pick a section that is not there.
    if (entry.sectionCount > 0 && odd.Chance(0.2))
    {
        HostToolSection& section = tool.Section(odd.Below(entry.sectionCount));
        section.part = odd.Kind<ToolPart>(5);
        // The kind is changed after the section was built for its shape, so its other fields may
        // not fit the new kind.
        section.kind = odd.Kind<SectionKind>(3);
        section.extrusionBounds[0] = odd.Length();
        section.lateralOffset = odd.Chance(0.5) ? 0.0 : odd.Length();
        section.ellipticFace = {odd.Length(), odd.Length(), odd.Length(), odd.Length(), odd.Byte()};
        section.radialInset = odd.LengthF(2);
    }
    return tool;
}

/// A tool table with its part meshes, which the records point into.
struct OddTools
{
    // The tools, the table and the part mesh refer to one another by address, so the object has to
    // stay where it was built and outlive the call that gets its table.
    explicit OddTools(OddValues& odd, const Files& files)
    {
        for (uint32_t count = odd.Below(4); count > 0; --count)
            tools.tools.push_back(OddTool(odd));
        for (uint32_t count = odd.Below(3); count > 0; --count)
            tools.meshes.push_back({.offset = {odd.LengthF(), 0, 0}, .path = files.Path(odd)});
        vertices = {{{0, 0, 0}, {0, 0, 1}}, {{odd.LengthF(), 0, 0}, {0, 0, 1}}, {{0, 10, 0}, {0, 0, 1}}};
        // The triangle has three vertices, so a third index of 3 is one too many, and the rare
        // draws lie far outside.
        indices = {0, 1, odd.Index(3)};
        // Half of the meshes have no vertices but may still give a count for them, set in the next
        // line.
        partMesh.vertices = odd.Chance(0.5) ? vertices.data() : nullptr;
        partMesh.vertexCount = partMesh.vertices ? 3 : odd.Index(3);
        partMesh.indices = indices.data();
        // Two indices do not make a whole triangle.
        partMesh.indexCount = odd.Chance(0.2) ? 2 : 3;
        partMesh.scale = odd.Length(2);
        partMesh.flatNormals = odd.Byte();
        table = tools.Table();
        for (size_t i = 0; i < tools.tools.size(); ++i)
        {
            // All chosen sections share the one part mesh, whose fields are complete by now.
            if (odd.Chance(0.2))
                tools.tools[i].Section(0).mesh = &partMesh;
        }
        // Taken again because the loop has changed sections since the first call, so the record is
        // not older than the tools it describes.
        table = tools.Table();
    }

    HostTools tools;
    std::vector<HostMeshVertex> vertices;
    std::vector<uint32_t> indices;
    HostPartMesh partMesh;
    HostToolTable table;
};

// Heights are drawn from a smaller range than x and y, -30 to 30 against -50 to 50, apart from the
// odd values.
glm::dvec3 OddPoint(OddValues& odd)
{
    return {odd.Length(), odd.Length(), odd.Length(30)};
}

ToolpathBuilder OddToolpath(OddValues& odd)
{
    ToolpathBuilder path;
    // One path in ten is empty; the others have 1 to 40 moves.
    const uint32_t moves = odd.Chance(0.1) ? 0 : 1 + odd.Below(40);
    for (uint32_t move = 0; move < moves; ++move)
    {
        // A tool is always chosen before the first move. Later changes come at about one move in
        // twenty.
        if (move == 0 || odd.Chance(0.05))
            path.Tool(odd.Chance(0.8) ? "T1" : "T2", OddPoint(odd));
        if (odd.Chance(0.1))
            path.Axis({odd.Length(1), odd.Length(1), odd.Length(1)});
        // Half of these set the speed to 0, so that some moves run with a stopped spindle.
        if (odd.Chance(0.1))
            path.Spindle(odd.Chance(0.5) ? 0.0 : odd.Length(5000));
        if (odd.Chance(0.1))
            path.Flags(odd.Byte());
        // Three of the six draws, 3 to 5, fall to the default, so half of the moves are plain
        // feeds.
        switch (odd.Below(6))
        {
        case 0: path.Rapid(OddPoint(odd)); break;
        case 1: path.Arc(OddPoint(odd), OddPoint(odd), odd.Chance(0.5), {odd.Length(1), 0, odd.Length(1)}); break;
        case 2: path.Move(odd.Kind<MoveType>(5), OddPoint(odd)); break;
        default: path.Feed(OddPoint(odd)); break;
        }
        if (odd.Chance(0.05))
            path.EndOperation(odd.Index());
    }
    // From here on, records go straight into the builder's lists after the moves are done, so they
    // may be out of order or name a move beyond the end. With 10 moves, whose last index is 9, an
    // ordinary draw runs from 0 to 12.
    if (odd.Chance(0.2))
        path.operations.push_back({odd.Index(), odd.Index(moves + 2)});
    if (odd.Chance(0.2))
        path.toolChanges.push_back({"T2", odd.Index(moves + 2)});
    if (odd.Chance(0.2))
        path.orientations.push_back({.firstMove = odd.Index(moves + 2), .m = {odd.Length(1), 0, 0, 0, 0, 0, 0, 0, 0}});
    if (odd.Chance(0.2))
        path.positionOffsets.push_back({odd.Index(moves + 2), {odd.LengthF(), 0, 0}});
    if (odd.Chance(0.2))
        path.motions.push_back({.move = odd.Index(moves + 2), .channels = odd.Byte(), .name = "unknown"});
    return path;
}

/// A toolpath with the optional per-move lists, which the record points into.
struct OddHostToolpath
{
    explicit OddHostToolpath(OddValues& odd) : builder(OddToolpath(odd))
    {
        const size_t moves = builder.moves.size();
        // Taken once the builder is complete. The steps below then replace single lists of the
        // record with ones that this object owns.
        record = builder.Host();
        if (odd.Chance(0.3))
        {
            // Nine entries in ten carry the index of their move, so the numbers mostly rise, with
            // gaps and repeats strewn in.
            for (size_t i = 0; i < moves; ++i)
                numbers.push_back(odd.Chance(0.9) ? static_cast<uint32_t>(i) : odd.Index());
            // Set after the list is full, since a push_back may move its contents and leave the
            // pointer dangling. Line numbers and entity ids read the same array.
            record.lineNumbers = numbers.data();
            record.entityIds = numbers.data();
        }
        if (odd.Chance(0.3))
        {
            // One value for each move, in no order, so times and distances may fall from one move
            // to the next. Feeds are always given here, the other two each half of the time.
            for (size_t i = 0; i < moves; ++i)
                values.push_back(odd.Length(1000));
            record.feeds = values.data();
            record.times = odd.Chance(0.5) ? values.data() : nullptr;
            record.distances = odd.Chance(0.5) ? values.data() : nullptr;
        }
        if (odd.Chance(0.2))
        {
            // One triple is drawn and repeated for each move.
            triples.resize(moves, AuxiliaryTriple{{odd.Length(), odd.Length(), odd.Length()}});
            record.auxiliaryTriples = triples.data();
        }
        if (odd.Chance(0.2))
        {
            // The first marker is mostly within the path or just past its end. The second is drawn
            // without regard to its length.
            markers = {odd.Index(static_cast<uint32_t>(moves)), odd.Index()};
            record.markers = ToCountedList(markers);
        }
        if (odd.Chance(0.2))
        {
            texts.resize(2);
            texts[0].firstMove = odd.Index(static_cast<uint32_t>(moves));
            // The whole array is filled, so a reader that looks for a terminator without minding
            // the length would run past it.
            std::fill(std::begin(texts[1].text), std::end(texts[1].text), u'x'); // Not terminated.
            record.coolantTexts = ToCountedList(texts);
            record.operationNames = ToCountedList(texts);
        }
        // A good pointer with a count of zero.
        if (odd.Chance(0.1))
            record.moves = {builder.moves.data(), 0};
        // The reverse case, no pointer but a count above zero. It replaces the empty list if both
        // are drawn.
        if (odd.Chance(0.1))
            record.moves = {nullptr, moves + 5};
    }

    ToolpathBuilder builder;
    std::vector<uint32_t> numbers;
    std::vector<double> values;
    std::vector<AuxiliaryTriple> triples;
    std::vector<uint32_t> markers;
    std::vector<MoveTextRecord> texts;
    // Points into the builder and the lists above, so the object must not be copied or moved, and
    // must outlive the call that gets the record.
    HostToolpath record;
};

// Builds a cube with one corner at the origin, as separate triangles. A single drawn size shapes
// it: zero makes it flat, a negative one turns it inside out, and not-a-number spoils most of its
// corners.
std::vector<SimTriangle> OddTriangles(OddValues& odd)
{
    std::vector<SimTriangle> triangles;
    const float size = odd.LengthF(20);
    // The corners 0 to 3 go round the face at z = 0, and 4 to 7 lie above them at z = size.
    const std::array<glm::vec3, 8> corners = {glm::vec3{0, 0, 0}, {size, 0, 0},    {size, size, 0},    {0, size, 0},
                                              {0, 0, size},       {size, 0, size}, {size, size, size}, {0, size, size}};
    // The corners of each face are ordered so that its normal points outward for a positive size.
    // Face 0, 2, 1 for example has its normal along -z.
    constexpr int kFaces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                   {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    // One cube in five keeps only its first 0 to 11 triangles, which leaves it open or empty.
    const uint32_t count = odd.Chance(0.2) ? odd.Below(12) : 12;
    for (uint32_t face = 0; face < count; ++face)
    {
        SimTriangle& triangle = triangles.emplace_back();
        for (int corner = 0; corner < 3; ++corner)
            std::memcpy(triangle.corners[corner], &corners[kFaces[face][corner]].x, sizeof(float) * 3);
    }
    return triangles;
}

HostPlacement OddPlacement(OddValues& odd)
{
    HostPlacement placement;
    placement.mode = odd.Kind<PlacementMode>(3);
    for (float& value : placement.position)
        value = odd.Chance(0.7) ? 0.0f : odd.LengthF();
    for (float& value : placement.angles)
        value = odd.Chance(0.7) ? 0.0f : odd.LengthF(360);
    // The diagonal of a 4 x 4 matrix lies at 0, 5, 10 and 15, the multiples of 5. Each entry keeps
    // its identity value nine times in ten, so about 0.9^16, or 18 in 100, of the matrices are
    // left whole.
    for (int i = 0; i < 16; ++i)
        placement.matrix[i] = odd.Chance(0.9) ? (i % 5 == 0 ? 1.0f : 0.0f) : odd.LengthF(2);
    return placement;
}

/// A stock definition and the lists that it points into.
struct OddStock
{
    /// Only a fine stock may have a grid of many cells, with which one call can take minutes on a software renderer.
    OddStock(OddValues& odd, const Files& files, bool fine)
    {
        // The fields of every kind of stock are filled whatever the kind is, so a definition also
        // carries values that do not belong to it.
        definition.kind = odd.Kind<StockKind>(7);
        definition.fitToToolpath = odd.Chance(0.3);
        definition.anchor = odd.Kind<StockAnchor>(15);
        definition.length = odd.LengthF(40);
        definition.diameter = odd.LengthF(40);
        definition.innerDiameter = odd.Chance(0.7) ? 0.0f : odd.LengthF(20);
        definition.cylinderAxis = odd.Kind<CylinderAxis>(3);
        definition.boxLength = odd.LengthF(40);
        definition.boxWidth = odd.LengthF(40);
        for (int axis = 0; axis < 3; ++axis)
        {
            // The shifts put ordinary minima between -50 and 10 and maxima between -10 and 50.
            // Most boxes are the right way round, but a minimum of 5 with a maximum of -5 can
            // still come up.
            definition.boxMinimum[axis] = odd.LengthF(30) - 20;
            definition.boxMaximum[axis] = odd.LengthF(30) + 20;
            definition.anchorPosition[axis] = odd.Chance(0.7) ? 0.0f : odd.LengthF();
        }
        // Coarse mostly, so that a run does many calls; now and then fine or absurd.
        definition.resolutionMode = odd.Kind<ResolutionMode>(3);
        // A small cell size asks for a grid of many cells, so this mode is swapped for another
        // unless fine stocks are allowed.
        if (!fine && definition.resolutionMode == ResolutionMode::CellSize)
            definition.resolutionMode = ResolutionMode::Quality;
        // As a cell size this is mostly 1, 2 or 3, else a draw that may be tiny, zero or not a
        // number. In the other modes it is 0, save for one fine stock in five.
        definition.quality = definition.resolutionMode == ResolutionMode::CellSize
                                 ? (odd.Chance(0.8) ? 1.0f + odd.Below(3) : odd.LengthF(1))
                                 : (odd.Chance(0.8) || !fine ? 0.0f : static_cast<float>(odd.Fraction()));
        definition.refinementRounds = odd.Signed(3);
        definition.enhance = odd.Chance(0.5);
        definition.lucidraMode = odd.Chance(0.1);
        if (odd.Chance(0.2))
            definition.stockPlacement = OddPlacement(odd);
        if (odd.Chance(0.2))
            definition.setupPlacement = OddPlacement(odd);
        definition.units = odd.Signed(1);
        definition.unitsGiven = odd.Chance(0.5);
        // At most 255 units are copied, and no terminator with them, so the end of the text relies
        // on the rest of the array being zero beforehand.
        if (const char16_t* path = files.Path(odd))
            std::copy_n(path, std::min<size_t>(std::char_traits<char16_t>::length(path), 255), definition.stlPath);

        triangles = OddTriangles(odd);
        // The pointer and the count are drawn apart, so either may be wrong without the other.
        definition.triangles = odd.Chance(0.1) ? nullptr : triangles.data();
        definition.triangleCount = odd.Chance(0.1) ? odd.Index() : static_cast<uint32_t>(triangles.size());
        // No callee can tell that a good pointer has too large a count, so the count is cut to
        // what the list holds. With a null pointer it may stay as large as it was drawn.
        if (definition.triangles && definition.triangleCount > triangles.size())
            definition.triangleCount = static_cast<uint32_t>(triangles.size());

        // A small dexel grid, consistent or not.
        const uint32_t lines = 1 + odd.Below(4);
        // A consistent grid gives each line two entries, its start and its end. With 2 lines the
        // offsets are 0, 2, 4 and the segments 0, 3, 0, 3. One value in ten is replaced by an odd
        // one.
        for (uint32_t line = 0; line <= lines; ++line)
            offsets.push_back(odd.Chance(0.9) ? 2 * line : odd.Index());
        for (uint32_t value = 0; value < 2 * lines; ++value)
            segments.push_back(odd.Chance(0.9) ? value % 2 * 3 : odd.Index());
        definition.dexelOffsetCount = static_cast<uint32_t>(offsets.size());
        definition.dexelOffsets = odd.Chance(0.1) ? nullptr : offsets.data();
        definition.dexelSegmentCount = static_cast<uint32_t>(segments.size());
        definition.dexelSegments = segments.data();
        // Drawn without regard to the number of lines, so the grid's dimensions often disagree
        // with its offsets.
        definition.dexelPointCounts[0] = odd.Index(4);
        definition.dexelPointCounts[1] = odd.Index(4);
        definition.dexelPointCounts[2] = odd.Index(4);
        definition.dexelCellSize = odd.LengthF(2);
        for (int i = 0; i < 16; ++i)
            definition.dexelMatrix[i] = odd.Chance(0.9) ? (i % 5 == 0 ? 1.0f : 0.0f) : odd.LengthF(2);
    }

    // Holds pointers to the lists below, so the whole object must stay in place until the export
    // has returned.
    HostStockDefinition definition;
    std::vector<SimTriangle> triangles;
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> segments;
};

// The record may keep the address of the caller's triangles, so that vector has to outlive the
// call which gets the record.
GeometryRecord OddGeometry(OddValues& odd, const Files& files, const std::vector<SimTriangle>& triangles)
{
    GeometryRecord record;
    record.kind = odd.Kind<GeometryKind>(7);
    record.placement = odd.Kind<GeometryPlacement>(3);
    for (float& value : record.position)
        value = odd.LengthF();
    for (int i = 0; i < 16; ++i)
        record.matrix[i] = odd.Chance(0.9) ? (i % 5 == 0 ? 1.0f : 0.0f) : odd.LengthF(2);
    record.units = odd.Signed(1);
    record.hidden = odd.Kind<GeometryVisibility>(3);
    if (const char16_t* path = files.Path(odd))
        std::copy_n(path, std::min<size_t>(std::char_traits<char16_t>::length(path), 255), record.meshPath);
    // The last id has 36 units, exactly as many as the copy below allows. The copy adds no
    // terminator of its own.
    const char16_t* ids[] = {u"", u"part", u"fixture", u"0123456789abcdef0123456789abcdef0123"};
    std::u16string_view id = ids[odd.Below(4)];
    id.copy(record.id, 36);
    record.machineGroup = odd.Signed(3);
    record.mounting = odd.Signed(2);
    record.axis = odd.Kind<GeometryAxis>(11);
    if (odd.Chance(0.5))
    {
        record.triangles = triangles.data();
        // A count of -1 comes with a good pointer, to see that the sign is minded before the count
        // is used as a size.
        record.triangleCount = odd.Chance(0.1) ? -1 : static_cast<int32_t>(triangles.size());
    }
    return record;
}

const char16_t* OddId(OddValues& odd)
{
    // "part" and "fixture" are ids that OddGeometry hands out, so a lookup can succeed. "unknown"
    // is never given to a geometry.
    const char16_t* ids[] = {nullptr, u"", u"part", u"fixture", u"unknown"};
    return ids[odd.Below(5)];
}

/// Reads every byte of a returned mesh, as a host that copies it does. A mesh moved by a finite offset, or by none,
/// must have finite corners.
void CheckMesh(Call& call, const char* name, const float* offset, const StockMeshResult& mesh)
{
    // No array means no mesh, whatever the count says.
    if (!mesh.triangles)
        return;
    // The offset itself is drawn and may be infinite or not a number. Corners moved by such an
    // offset are excused, but they are still within the array that the loop walks.
    const bool finiteOffset = !offset || Finite({offset, 3});
    for (const SimTriangle& triangle : std::span(mesh.triangles, mesh.count))
    {
        // The nine floats of the three corners lie one after another, so they are read as one
        // list. The first bad corner ends the check, which leaves one finding for a mesh and not
        // thousands.
        if (finiteOffset && !Finite({&triangle.corners[0][0], 9}))
            return call.fault(std::string(name) + " returned a corner that is not finite");
    }
    if (mesh.values)
    {
        // Volatile, so that the compiler cannot drop the reads whose sum nobody uses. There is one
        // value for each corner, three to a triangle.
        volatile double sum = 0.0;
        for (size_t i = 0; i < size_t(mesh.count) * 3; ++i)
            sum = sum + mesh.values[i];
    }
}

// Copies the array, so that a count beyond the memory behind it shows as a crash here or under a
// memory checker. Callers pass a count of 0 where the pointer may be null.
template <class T>
void ReadAll(const T* data, size_t count)
{
    std::vector<uint8_t> copy(sizeof(T) * count);
    // Skipped when there is nothing to copy, since memcpy must not be given a null pointer even
    // for zero bytes.
    if (count > 0)
        std::memcpy(copy.data(), data, copy.size());
}

using Action = void (*)(Call&);

struct Export
{
    // Also the key by which kFrequent, kAtOnce, kNotAtAnyTime and kHoldResults find an export. A
    // name changed here has to be changed there too, as nothing reports a name that matches no
    // entry.
    const char* name;
    Action run;
};

// Every export of the interface, each called with drawn values. Those that return the view's arrays read them under
// the slot's results lock, as one careful host would.
const Export kExports[] = {
    {"OSV_InitOpenGL+Terminate",
     [](Call&)
     {
         // Only an init that succeeded is undone, so the pair leaves the init of Run as it was.
         if (OSV_InitOpenGL())
             OSV_TerminateOpenGL();
     }},
    {"OSV_GetErrors", [](Call&) { OSV_DestroyErrors(OSV_GetErrors()); }},
    {"OSV_SetInt",
     [](Call& c)
     {
         const char* keys[] = {nullptr,  "", "ERROR_FAIL", "ActivateAssertions", "OSV_CreateView_force_error",
                               "unknown"};
         OSV_SetInt(c.view, keys[c.odd.Below(6)], c.odd.Signed(1));
     }},
    {"OSV_GetInt",
     [](Call& c)
     {
         const char* keys[] = {nullptr, "", "version", "minor_version", "unknown"};
         OSV_GetInt(c.view, keys[c.odd.Below(5)]);
     }},
    {"OSV_Hint", [](Call& c) { OSV_Hint(c.odd.Kind<Hint>(3), c.odd.Signed(1)); }},
    {"OSV_SetCallbackListener",
     [](Call& c) { OSV_SetCallbackListener(c.view, c.odd.Chance(0.3) ? nullptr : &c.slot.listener); }},
    {"OSV_GetWindowHandle",
     [](Call& c)
     {
         WindowHandle window = nullptr;
         OSV_GetWindowHandle(c.view, c.odd.Chance(0.2) ? nullptr : &window);
     }},
    {"OSV_GetGLInfo", [](Call& c) { OSV_DestroyGLInfo(OSV_GetGLInfo(c.view)); }},
    {"OSV_AnalyseSTL", [](Call& c) { OSV_AnalyseSTL(c.files.Path(c.odd)); }},
    {"OSV_SetView", [](Call& c) { OSV_SetView(c.view, c.odd.Kind<StandardView>(10)); }},
    {"OSV_SetProjection", [](Call& c) { OSV_SetProjection(c.view, c.odd.Kind<Projection>(2)); }},
    {"OSV_PanView", [](Call& c) { OSV_PanView(c.view, c.odd.Length(1), c.odd.Length(1)); }},
    {"OSV_RotateView", [](Call& c) { OSV_RotateView(c.view, c.odd.Length(90), c.odd.Length(90)); }},
    {"OSV_SetCamera",
     [](Call& c)
     {
         const HostCameraAxes axes{{c.odd.Length(1), 0, 0}, {0, c.odd.Length(1), 0}, {0, 0, c.odd.Length(1)}};
         const HostViewPair centre{c.odd.Length(), c.odd.Length()}, size{c.odd.Length(), c.odd.Length()};
         // Each pointer is null one time in ten, independently of the others.
         OSV_SetCamera(c.view, c.odd.Chance(0.1) ? nullptr : &axes, c.odd.Chance(0.1) ? nullptr : &centre,
                       c.odd.Chance(0.1) ? nullptr : &size);
     }},
    {"OSV_SetCuttingPlane",
     [](Call& c) {
         OSV_SetCuttingPlane(c.view, {c.odd.Kind<CuttingPlaneMode>(7), c.odd.Byte(), c.odd.Byte(), {}});
     }},
    {"OSV_GetCuttingPlane", [](Call& c) { OSV_GetCuttingPlane(c.view); }},
    {"OSV_RunCollisionDetection", [](Call& c) { OSV_RunCollisionDetection(c.view); }},
    {"OSV_AbortCollisionDetection", [](Call& c) { OSV_AbortCollisionDetection(c.view); }},
    {"OSV_GetCollisionReport",
     [](Call& c)
     {
         // Declared before the array, so the lock is released only after ReadAll has finished with
         // it.
         const auto lock = HoldResults(c);
         const HostArray<CollisionReportItem> report = OSV_GetCollisionReport(c.view);
         ReadAll(report.data, report.size());
     }},
    {"OSV_SetCollisionDetectionSettings",
     [](Call& c)
     {
         OSV_SetCollisionDetectionSettings(c.view, {c.odd.Chance(0.7) ? 1.0f : c.odd.LengthF(1), c.odd.Byte(),
                                                    c.odd.Kind<CollisionMode>(4), c.odd.Byte()});
     }},
    {"OSV_GetCollisionDetectionSettings", [](Call& c) { OSV_GetCollisionDetectionSettings(c.view); }},
    {"OSV_SetCollisionHighlightSettings",
     [](Call& c) {
         OSV_SetCollisionHighlightSettings(c.view, {{c.odd.Byte(), c.odd.Byte(), c.odd.Byte()}});
     }},
    {"OSV_GetCollisionHighlightSettings", [](Call& c) { OSV_GetCollisionHighlightSettings(c.view); }},
    {"OSV_CreateGeometries",
     [](Call& c)
     {
         // The records point into this vector, so it is declared outside the loop and lives until
         // the export has returned.
         const std::vector<SimTriangle> triangles = OddTriangles(c.odd);
         std::vector<GeometryRecord> records;
         for (uint32_t count = c.odd.Below(3); count > 0; --count)
             records.push_back(OddGeometry(c.odd, c.files, triangles));
         HostArray<GeometryRecord> array = ToHostArray(records);
         // The count stays as it is, so the export may get a size without data.
         if (c.odd.Chance(0.1))
             array.data = nullptr;
         OSV_CreateGeometries(c.view, array, c.odd.Chance(0.5));
     }},
    {"OSV_GetGeometries",
     [](Call& c)
     {
         const auto lock = HoldResults(c);
         const HostArray<GeometryRecord> geometries = OSV_GetGeometries(c.view);
         ReadAll(geometries.data, geometries.size());
     }},
    {"OSV_GetGeometry", [](Call& c) { OSV_GetGeometry(c.view, OddId(c.odd)); }},
    {"OSV_UpdateGeometry",
     [](Call& c)
     {
         const std::vector<SimTriangle> triangles = OddTriangles(c.odd);
         OSV_UpdateGeometry(c.view, OddGeometry(c.odd, c.files, triangles));
     }},
    {"OSV_SelectGeometry", [](Call& c) { OSV_SelectGeometry(c.view, OddId(c.odd)); }},
    {"OSV_RemoveGeometry", [](Call& c) { OSV_RemoveGeometry(c.view, OddId(c.odd)); }},
    {"OSV_SetGeometryPrecision", [](Call& c) { OSV_SetGeometryPrecision(c.view, c.odd.Length(0.1), c.odd.Signed(1)); }},
    {"OSV_GetGeometryPrecision", [](Call& c) { OSV_GetGeometryPrecision(c.view); }},
    {"OSV_GetStrings", [](Call&) { OSV_GetStrings(); }},
    {"OSV_SetStrings",
     [](Call& c)
     {
         // The last text has an accented letter, a Chinese character and a character that takes a
         // surrogate pair, two UTF-16 units.
         static const char16_t* const texts[] = {u"", u"Text", u"\u00e9\u4e2d\U0001F600"};
         UiStringTable table;
         // Most labels are null, so a single call gives texts for only a few of them.
         for (const char16_t*& label : table.labels)
             label = c.odd.Chance(0.9) ? nullptr : texts[c.odd.Below(3)];
         OSV_SetStrings(table);
     }},
    {"OSV_SetDecimals", [](Call& c) { OSV_SetDecimals(c.view, static_cast<uint8_t>(c.odd.Index(6))); }},
    {"OSV_SetUnits", [](Call& c) { OSV_SetUnits(c.view, c.odd.Index(1)); }},
    {"OSV_GetColorTheme", [](Call& c) { OSV_GetColorTheme(c.odd.Signed(2)); }},
    {"OSV_SetColorTheme",
     [](Call& c)
     {
         // Starts from the theme that the library returns, so that only the background is odd.
         HostColorTheme theme = OSV_GetColorTheme(0);
         theme.background = {c.odd.LengthF(1), c.odd.LengthF(1), c.odd.LengthF(1)};
         OSV_SetColorTheme(theme, c.odd.Signed(2));
     }},
    {"OSV_AddKeyBinding",
     [](Call& c)
     {
         OSV_AddKeyBinding(c.view, {c.odd.Kind<InputSource>(5), c.odd.Kind<InputEvent>(3), c.odd.Byte(), c.odd.Byte(),
                                    c.odd.Byte(), 0, c.odd.Kind<InputAction>(10)});
     }},
    {"OSV_ReleaseKeyBindings", [](Call& c) { OSV_ReleaseKeyBindings(c.view); }},
    {"OSV_Question", [](Call& c) { OSV_Question(c.view, c.odd.Kind<Question>(44)); }},
    {"OSV_Command", [](Call& c) { OSV_Command(c.view, c.odd.Kind<Command>(58)); }},
    {"OSV_Command(run)", [](Call& c) { OSV_Command(c.view, Command::RunSimulation); }},
    {"OSV_CreateMachine",
     [](Call& c)
     {
         // The full definition, no text, an object that never closes, an array in place of an
         // object, a member of the wrong type, and a definition cut off half way.
         const std::u16string texts[] = {c.files.definition,
                                         u"",
                                         u"{",
                                         u"[]",
                                         u"{\"Head\": 5}",
                                         c.files.definition.substr(0, c.files.definition.size() / 2)};
         const std::u16string& text = texts[c.odd.Below(6)];
         OSV_CreateMachine(c.view, c.odd.Chance(0.1) ? nullptr : text.c_str(), c.odd.Kind<DefinitionLayout>(2),
                           c.odd.Kind<MachineUnit>(2));
     }},
    {"OSV_LoadMachine", [](Call& c)
     { OSV_LoadMachine(c.view, c.files.Path(c.odd), c.odd.Kind<DefinitionLayout>(2), c.odd.Kind<MachineUnit>(2)); }},
    {"OSV_CreateDefaultMachine", [](Call& c) { OSV_CreateDefaultMachine(c.view, c.odd.Kind<MachineUnit>(2)); }},
    {"OSV_LoadMachineModels",
     [](Call& c)
     {
         // Kept in a variable, as the models made from it may point to its bytes.
         const Example::MachineKit mill = Example::MakeMill();
         std::vector<HostMachineModel> models = mill.Models();
         const std::vector<SimTriangle> triangles = OddTriangles(c.odd);
         for (HostMachineModel& model : models)
         {
             // The draw runs from 0 to the true count, so the data may be cut short but never
             // claims more bytes than there are.
             if (c.odd.Chance(0.1))
                 model.byteCount = c.odd.Below(model.byteCount + 1);
             if (c.odd.Chance(0.1))
                 model.path = nullptr;
             if (c.odd.Chance(0.1))
             {
                 // The triangles come on top of what the model already has, so a model may give
                 // its shape in two ways at once.
                 model.triangles = triangles.data();
                 model.triangleCount = static_cast<uint32_t>(triangles.size());
             }
         }
         OSV_LoadMachineModels(c.view, ToHostArray(models));
     }},
    {"OSV_LoadMachineModelsPath", [](Call& c) { OSV_LoadMachineModelsPath(c.view, c.files.Path(c.odd)); }},
    {"OSV_MountMachineSlots",
     [](Call& c)
     {
         const uint32_t count = c.odd.Below(4);
         // Both lists have `count` entries. Either may be replaced by null below while the count
         // stays.
         std::vector<uint32_t> holders(count), slots(count);
         for (uint32_t i = 0; i < count; ++i)
         {
             holders[i] = c.odd.Index(2);
             slots[i] = c.odd.Index(4);
         }
         OSV_MountMachineSlots(c.view, count, c.odd.Chance(0.1) ? nullptr : holders.data(),
                               c.odd.Chance(0.1) ? nullptr : slots.data());
     }},
    {"OSV_SetMachineOrigin",
     [](Call& c)
     {
         const MachineOrigin origin{c.odd.LengthF(), c.odd.LengthF(), c.odd.LengthF()};
         OSV_SetMachineOrigin(c.view, c.odd.Chance(0.1) ? nullptr : &origin);
     }},
    {"OSV_SuggestMachineOrigin", [](Call& c) { OSV_SuggestMachineOrigin(c.view); }},
    {"OSV_GetMachineOrigin", [](Call& c) { OSV_GetMachineOrigin(c.view); }},
    {"OSV_SetAxisTransformation",
     [](Call& c)
     {
         AxisTransformation transformation;
         if (c.odd.Chance(0.5))
             for (double& value : transformation.m)
                 value = c.odd.Length(1);
         OSV_SetAxisTransformation(c.view, c.odd.Chance(0.1) ? nullptr : &transformation);
     }},
    {"OSV_SetDataFolder", [](Call& c) { OSV_SetDataFolder(c.view, c.files.Path(c.odd)); }},
    {"OSV_SetProgress", [](Call& c) { OSV_SetProgress(c.view, c.odd.Fraction(), c.odd.Kind<ProgressMode>(4)); }},
    {"OSV_GotoLine", [](Call& c) { OSV_GotoLine(c.view, c.odd.Index(40)); }},
    {"OSV_GotoEntity", [](Call& c) { OSV_GotoEntity(c.view, c.odd.Index(40)); }},
    {"OSV_GotoCommand", [](Call& c) { OSV_GotoCommand(c.view, c.odd.Kind<GotoTarget>(12)); }},
    {"OSV_UpdateSpeed", [](Call& c) { OSV_UpdateSpeed(c.view, c.odd.Length(0.5)); }},
    {"OSV_SetStopConditions",
     [](Call& c)
     {
         OSV_SetStopConditions(c.view, {c.odd.Byte(), c.odd.Byte(), c.odd.Byte(), c.odd.Byte(), c.odd.Byte(),
                                        c.odd.Byte(), c.odd.Byte(), c.odd.Byte()});
     }},
    {"OSV_GetStopConditions", [](Call& c) { OSV_GetStopConditions(c.view); }},
    {"OSV_ExportSimulation",
     [](Call& c)
     {
         if (c.odd.Chance(0.3)) // A whole session is slow to write.
             OSV_ExportSimulation(c.view, c.files.Path(c.odd));
     }},
    {"OSV_CreateStock",
     [](Call& c)
     {
         // Built as a named object because the definition points into its lists during the call.
         const OddStock stock(c.odd, c.files, c.fineStocks);
         OSV_CreateStock(c.view, stock.definition);
     }},
    {"OSV_GetStock", [](Call& c) { OSV_GetStock(c.view); }},
    {"OSV_GetInitialStockVolume", [](Call& c) { OSV_GetInitialStockVolume(c.view); }},
    {"OSV_GetFinalStockVolume", [](Call& c) { OSV_GetFinalStockVolume(c.view); }},
    {"OSV_SetStockRemovalSettings",
     [](Call& c)
     {
         StockRemovalSettings settings;
         settings.refine = c.odd.Chance(0.7);
         settings.simplify = c.odd.Chance(0.5);
         settings.initialBlockDistinct = c.odd.Chance(0.3);
         settings.applyRapidMoves = c.odd.Chance(0.5);
         settings.colorByTool = c.odd.Chance(0.3);
         settings.colorByOperation = c.odd.Chance(0.3);
         settings.stoppedSpindleMode = c.odd.Kind<StoppedSpindleMode>(3);
         settings.hostFlag = c.odd.Byte();
         settings.gridSurfaceOnly = c.odd.Chance(0.2);
         OSV_SetStockRemovalSettings(c.view, settings);
     }},
    {"OSV_GetStockRemovalSettings", [](Call& c) { OSV_GetStockRemovalSettings(c.view); }},
    {"OSV_SetStockEnhanceSettings",
     [](Call& c) {
         OSV_SetStockEnhanceSettings(c.view, {c.odd.Index(3), c.odd.Chance(0.5), c.odd.Chance(0.1), {}});
     }},
    {"OSV_CutStock",
     [](Call& c)
     {
         std::vector<CutSegment> segments;
         for (uint32_t count = c.odd.Below(5); count > 0; --count)
         {
             CutSegment& segment = segments.emplace_back();
             for (int axis = 0; axis < 3; ++axis)
             {
                 segment.start[axis] = c.odd.LengthF(30);
                 segment.end[axis] = c.odd.LengthF(30);
             }
             if (c.odd.Chance(0.2))
                 segment.toolAxis[0] = c.odd.LengthF(1);
             segment.elementCode = c.odd.Index(4);
         }
         OddTools tools(c.odd, c.files);
         // An empty table has no first element to take the address of, so null stands for no tool.
         const ToolTableEntry* tool = tools.table.toolCount > 0 ? &tools.table.tools[0] : nullptr;
         OSV_CutStock(c.view, ToHostArray(segments), tool);
     }},
    {"OSV_CancelStockCalculation", [](Call& c) { OSV_CancelStockCalculation(c.view); }},
    {"OSV_RecalculateStock", [](Call& c) { OSV_RecalculateStock(c.view); }},
    {"OSV_InvalidateStock", [](Call& c) { OSV_InvalidateStock(c.view); }},
    {"OSV_GetCurrentStockModel",
     [](Call& c)
     {
         const float moved[3] = {c.odd.LengthF(), 0, 0};
         // Drawn before the lock is taken. The same pointer goes to CheckMesh, which needs the
         // offset to judge the corners.
         const float* offset = c.odd.Chance(0.5) ? moved : nullptr;
         const auto lock = HoldResults(c);
         CheckMesh(c, "OSV_GetCurrentStockModel", offset, OSV_GetCurrentStockModel(c.view, offset));
     }},
    {"OSV_GetStockRenderingData",
     [](Call& c)
     {
         const auto lock = HoldResults(c);
         const StockRenderingData data = OSV_GetStockRenderingData(c.view);
         ReadAll(data.cubeWords, data.cubeWords ? data.wordCount : 0);
     }},
    {"OSV_GetDexelData",
     [](Call& c)
     {
         const auto lock = HoldResults(c);
         const DexelData data = OSV_GetDexelData(c.view);
         ReadAll(data.offsets, data.offsets ? data.offsetCount : 0);
         ReadAll(data.segments, data.segments ? data.segmentCount : 0);
         // Offsets mark where the lines end among the segments, so the last one may equal the
         // segment count but not pass it.
         if (data.offsets && data.offsetCount > 0 && data.offsets[data.offsetCount - 1] > data.segmentCount)
             c.fault("OSV_GetDexelData returned offsets beyond its segments");
     }},
    {"OSV_RunMeshRefinement", [](Call& c) { OSV_RunMeshRefinement(c.view); }},
    {"OSV_AbortMeshRefinement", [](Call& c) { OSV_AbortMeshRefinement(c.view); }},
    {"OSV_GetRefinedMesh",
     [](Call& c)
     {
         // Like the current stock model above, but moved along y.
         const float moved[3] = {0, c.odd.LengthF(), 0};
         const float* offset = c.odd.Chance(0.5) ? moved : nullptr;
         const auto lock = HoldResults(c);
         CheckMesh(c, "OSV_GetRefinedMesh", offset, OSV_GetRefinedMesh(c.view, offset));
     }},
    {"OSV_ExportSolid", [](Call& c) { OSV_ExportSolid(c.view, c.files.Path(c.odd)); }},
    {"OSV_SetStockCompare",
     [](Call& c)
     {
         const StockCompareSettings settings{c.odd.Chance(0.5), c.odd.LengthF(1), c.odd.LengthF(1)};
         OSV_SetStockCompare(c.view, c.odd.Chance(0.1) ? nullptr : &settings);
     }},
    {"OSV_GetStockCompare", [](Call& c) { OSV_GetStockCompare(c.view); }},
    {"OSV_SetToolTable",
     [](Call& c)
     {
         OddTools tools(c.odd, c.files);
         OSV_SetToolTable(c.view, c.odd.Chance(0.05) ? nullptr : &tools.table);
     }},
    {"OSV_GetToolTable",
     [](Call& c)
     {
         const auto lock = HoldResults(c);
         const HostToolTable table = OSV_GetToolTable(c.view);
         ReadAll(table.tools, table.tools ? table.toolCount : 0);
         ReadAll(table.meshes, table.meshes ? table.meshCount : 0);
     }},
    {"OSV_GetCompensationTable",
     [](Call& c)
     {
         const auto lock = HoldResults(c);
         const CompensationTable table = OSV_GetCompensationTable(c.view);
         ReadAll(table.entries, table.entries ? table.count : 0);
     }},
    {"OSV_SetToolpath",
     [](Call& c)
     {
         // A named object, since its record points into the lists beside it.
         const OddHostToolpath toolpath(c.odd);
         OSV_SetToolpath(c.view, c.odd.Chance(0.05) ? nullptr : &toolpath.record);
     }},
    {"OSV_SetToolpathMode", [](Call& c) { OSV_SetToolpathMode(c.view, c.odd.Kind<ToolpathMode>(11)); }},
    {"OSV_GetToolpathMode", [](Call& c) { OSV_GetToolpathMode(c.view); }},
    {"OSV_SetToolpathOperationVisibility",
     [](Call& c) { OSV_SetToolpathOperationVisibility(c.view, c.odd.Index(3), c.odd.Chance(0.5)); }},
};

/// Which calls a thread makes most: the ones that do work come more often than the getters.
constexpr const char* kFrequent[] = {"OSV_SetToolTable",      "OSV_SetToolpath",          "OSV_CreateStock",
                                     "OSV_Command(run)",      "OSV_SetProgress",          "OSV_CutStock",
                                     "OSV_RunMeshRefinement", "OSV_RunCollisionDetection"};

/// Ends the process, with the seed and what each thread did last, once a call of one of `traces` has run for
/// `patience`; checks every eighth of it until `stop`.
void WatchCalls(std::stop_token stop, const std::vector<Trace>& traces, std::chrono::seconds patience, uint64_t seed)
{
    // These two serve only for a sleep that a stop request can cut short. Nobody notifies the
    // condition, and the predicate is always false.
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    while (!stop.stop_requested())
    {
        // The patience is in whole seconds and the division rounds down. With 60 s the traces are
        // looked at every 7 s, so a hang is told after 60 to about 67 s.
        woken.wait_for(lock, stop, patience / 8, [] { return false; });
        for (const Trace& trace : traces)
        {
            const auto running = trace.Running();
            if (!running || *running < patience)
                continue;
            // The call and the seed come first and in one line, so that output cut short still names them.
            std::fprintf(stderr, "%s did not return in %llds; seed %llu. The last calls of each thread:\n",
                         trace.Current().c_str(), static_cast<long long>(patience.count()),
                         static_cast<unsigned long long>(seed));
            // Every thread is listed, not only the one that hangs, because the call it waits for
            // may be on another.
            for (size_t index = 0; index < traces.size(); ++index)
                std::fprintf(stderr, "  thread %zu:\n%s", index, traces[index].Last().c_str());
            // abort need not write out what is still buffered.
            std::fflush(stderr);
            // A thread stuck in a call cannot be stopped or joined from outside, so the process
            // has to end for the run to end at all.
            std::abort();
        }
    }
}

// Threads that share a few view slots, in which views come and go while others call exports on
// them. The outcome holds the findings and the totals.
class RandomHost
{
public:
    // The traces are made at their final number, since a Trace holds a mutex and cannot be moved.
    // At least one thread is needed, because Run uses the first trace for its own closing calls.
    explicit RandomHost(const RandomHostSettings& settings) : m_settings(settings), m_traces(settings.threads) {}

    RandomHostOutcome Run()
    {
        if (!OSV_InitOpenGL())
        {
            m_outcome.faults.push_back("OSV_InitOpenGL failed");
            return m_outcome;
        }
        std::jthread watchdog([this](std::stop_token stop) { Watch(stop); });
        {
            // Leaving this block destroys the jthreads, which joins them, so no worker touches a
            // slot after it.
            std::vector<std::jthread> workers;
            for (unsigned index = 0; index < m_settings.threads; ++index)
                workers.emplace_back([this, index] { Work(index); });
        }
        // Views that the workers left open are closed here, still under the watchdog, so a close
        // that hangs is told as well. Empty slots are passed over in Close.
        for (size_t index = 0; index < kViewSlots; ++index)
            Close(index, m_traces.front());
        // Stopped only after the last close, and before the library is terminated.
        watchdog.request_stop();
        watchdog.join();
        OSV_TerminateOpenGL();

        for (size_t index = 0; index < kViewSlots; ++index)
        {
            const ReentrantListener& listener = m_pool.At(index).listener;
            // Read once the views are closed, when their listeners should have nothing more to
            // count.
            m_outcome.notifications += listener.notifications;
            if (!listener.refusedClose)
                m_outcome.faults.push_back("OSV_CloseView inside a listener did not return -1");
        }
        // Counts the rounds of all workers, including those that found nothing to open or close.
        m_outcome.calls = m_calls;
        m_outcome.viewsOpened = m_viewsOpened;
        return m_outcome;
    }

private:
    void Work(unsigned index)
    {
        // Gives each thread a sequence of its own: seed 2 starts thread 0 at 2000006 and thread 1
        // at 2000007, and seed 3 starts at 3000009. Neighbouring seeds share no thread unless
        // there are over a million threads.
        OddValues odd(m_settings.seed * 1000003 + index);
        Trace& trace = m_traces[index];
        for (unsigned call = 0; call < m_settings.callsPerThread; ++call)
        {
            const size_t slot = odd.Below(kViewSlots);
            const uint32_t pick = odd.Below(100);
            // Draws 0 to 3 create, 4 to 6 close, and the other 93 of 100 call an export.
            if (pick < kCreateChance)
                Create(slot, odd, trace);
            else if (pick < kCreateChance + kCloseChance)
                Close(slot, trace);
            else
                CallExport(slot, odd, trace);
            ++m_calls;
        }
    }

    const Export& Pick(OddValues& odd)
    {
        // Three calls in ten come from the eight frequent ones, which gives each of them 3.75 in
        // 100 on top of its even share below.
        if (odd.Chance(0.3))
        {
            const std::string_view name = kFrequent[odd.Below(std::size(kFrequent))];
            // The view's comparison with the name compares the text, not the pointers. A name that
            // is not in the table would fall through to the even draw.
            for (const Export& candidate : kExports)
                if (candidate.name == name)
                    return candidate;
        }
        return kExports[odd.Below(std::size(kExports))];
    }

    void CallExport(size_t index, OddValues& odd, Trace& trace)
    {
        const Export& chosen = Pick(odd);
        // The view may be null, and exports are then called with null on purpose. The borrow keeps
        // other threads from closing or replacing it until Return.
        Render* view = m_pool.Borrow(index);
        Call call{view, m_pool.At(index), odd, m_files, {}, m_settings.fineStocks};
        // Begun after the borrow, so waiting for a slot that is being opened or closed does not
        // count as time in the call.
        trace.Begin(std::string(chosen.name) + " view " + (view ? std::to_string(index) : "null"));
        // Set apart from the braces above, as it needs the seed and the lock of this object. The
        // seed goes with each finding, so that the run can be repeated.
        call.fault = [&](std::string fault)
        {
            const std::lock_guard lock(m_faultMutex);
            m_outcome.faults.push_back(fault + " (seed " + std::to_string(m_settings.seed) + ")");
        };
        chosen.run(call);
        trace.End();
        m_pool.Return(index);
    }

    void Create(size_t index, OddValues& odd, Trace& trace)
    {
        // Drawn before the slot is looked at. Whether the slot is free depends on the other
        // threads, and a draw made only then would shift all later draws of this thread from run
        // to run.
        const bool embedded = odd.Chance(0.5);
        m_pool.Alone(index,
                     [&](Slot& slot)
                     {
                         if (slot.view)
                             return;
                         // Begun once the slot is held alone, so the wait for its borrowers is not
                         // taken for a slow creation.
                         trace.Begin("OSV_CreateView in slot " + std::to_string(index) +
                                     (embedded ? " embedded" : " standalone"));
                         slot.view = OSV_CreateView(embedded ? slot.window->Handle() : nullptr);
                         trace.End();
                         // A creation that fails is no finding: the slot just stays empty for a
                         // later try.
                         if (!slot.view)
                             return;
                         ++m_viewsOpened;
                         // Stored before the listener is registered, so that the first
                         // notification already finds its view.
                         slot.listener.view = slot.view;
                         OSV_SetCallbackListener(slot.view, &slot.listener);
                     });
    }

    void Close(size_t index, Trace& trace)
    {
        m_pool.Alone(index,
                     [&](Slot& slot)
                     {
                         if (!slot.view)
                             return;
                         trace.Begin("OSV_CloseView in slot " + std::to_string(index));
                         // Here the view is closed from outside its listener and with no borrower
                         // left, so nothing but 0 is accepted.
                         if (OSV_CloseView(slot.view) != 0)
                         {
                             const std::lock_guard lock(m_faultMutex);
                             m_outcome.faults.push_back("OSV_CloseView did not return 0");
                         }
                         trace.End();
                         slot.view = nullptr;
                         // Cleared after the close has returned, so notifications that come during
                         // the close still call into the view.
                         slot.listener.view = nullptr;
                     });
    }

    void Watch(std::stop_token stop) { WatchCalls(stop, m_traces, m_settings.patience, m_settings.seed); }

    RandomHostSettings m_settings;
    Files m_files;
    ViewPool m_pool;
    // One for each worker, which alone writes it; the watchdog reads them all.
    std::vector<Trace> m_traces;
    std::atomic<uint64_t> m_calls = 0;
    std::atomic<uint64_t> m_viewsOpened = 0;
    // Guards the list of findings while threads run. Run fills in the totals after they are joined
    // and needs no lock for that.
    std::mutex m_faultMutex;
    RandomHostOutcome m_outcome;
};

/// The exports whose headers do not say that they wait: whatever the view does, each returns at once.
constexpr std::string_view kAtOnce[] = {"OSV_GetErrors",
                                        "OSV_SetInt",
                                        "OSV_GetInt",
                                        "OSV_Hint",
                                        "OSV_SetCallbackListener",
                                        "OSV_GetWindowHandle",
                                        "OSV_GetGLInfo",
                                        "OSV_SetView",
                                        "OSV_SetProjection",
                                        "OSV_PanView",
                                        "OSV_RotateView",
                                        "OSV_SetCamera",
                                        "OSV_SetCuttingPlane",
                                        "OSV_GetCuttingPlane",
                                        "OSV_GetCollisionReport",
                                        "OSV_SetCollisionDetectionSettings",
                                        "OSV_GetCollisionDetectionSettings",
                                        "OSV_SetCollisionHighlightSettings",
                                        "OSV_GetCollisionHighlightSettings",
                                        "OSV_SelectGeometry",
                                        "OSV_RemoveGeometry",
                                        "OSV_SetGeometryPrecision",
                                        "OSV_GetGeometryPrecision",
                                        "OSV_GetStrings",
                                        "OSV_SetDecimals",
                                        "OSV_SetUnits",
                                        "OSV_GetColorTheme",
                                        "OSV_Question",
                                        "OSV_Command",
                                        "OSV_Command(run)",
                                        "OSV_MountMachineSlots",
                                        "OSV_SetMachineOrigin",
                                        "OSV_SetAxisTransformation",
                                        "OSV_GotoLine",
                                        "OSV_GotoEntity",
                                        "OSV_GotoCommand",
                                        "OSV_UpdateSpeed",
                                        "OSV_SetStopConditions",
                                        "OSV_GetStopConditions",
                                        "OSV_GetStock",
                                        "OSV_GetInitialStockVolume",
                                        "OSV_GetFinalStockVolume",
                                        "OSV_SetStockRemovalSettings",
                                        "OSV_GetStockRemovalSettings",
                                        "OSV_SetStockEnhanceSettings",
                                        "OSV_CancelStockCalculation",
                                        "OSV_RecalculateStock",
                                        "OSV_InvalidateStock",
                                        "OSV_GetRefinedMesh",
                                        "OSV_SetStockCompare",
                                        "OSV_GetStockCompare",
                                        "OSV_SetToolpathMode",
                                        "OSV_GetToolpathMode",
                                        "OSV_SetToolpathOperationVisibility"};

/// What would end the library or a view under the others' feet; the busy host closes its view itself, at the end.
constexpr std::string_view kNotAtAnyTime[] = {"OSV_InitOpenGL+Terminate", "OSV_SetCallbackListener"};

/// Those that read the view's arrays under the slot's results lock, which a host thread may hold while it waits for a
/// frame: the listener, which may be the frame's thread, leaves them alone, or it would wait for the host thread that
/// waits for it. Every export of kExports that takes the lock is here.
constexpr std::string_view kHoldResults[] = {
    "OSV_GetCollisionReport", "OSV_GetCompensationTable", "OSV_GetCurrentStockModel",  "OSV_GetDexelData",
    "OSV_GetGeometries",      "OSV_GetRefinedMesh",       "OSV_GetStockRenderingData", "OSV_GetToolTable"};

bool IsIn(std::span<const std::string_view> names, std::string_view name)
{
    return std::ranges::find(names, name) != names.end();
}

// Linux lists each thread of the process as an entry of this folder. Where it cannot be opened,
// the error code keeps the iterator from throwing and the count is 0, so the comparison before and
// after finds nothing.
size_t ThreadCount()
{
    size_t count = 0;
    std::error_code error;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task", error))
        ++count;
    return count;
}

/// The threads once those that have ended are gone. A thread that was joined has ended, but the kernel may list it
/// for a moment after the join returns; one that is still listed after a second has not ended.
size_t ThreadCountOnceEnded(size_t expected)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
    size_t count = ThreadCount();
    // Ends as soon as the count is down to the expected one, so the full second is spent only when
    // a thread is left over.
    while (count > expected && Clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        count = ThreadCount();
    }
    return count;
}

/// Back and forth across the stock, long enough to be playing whenever a call comes.
ToolpathBuilder BusyToolpath()
{
    ToolpathBuilder path;
    // Starts above the stock that MakeBusy makes, whose top is at z = 0, and goes down to 2 below
    // it.
    path.Tool("T1", {-20.0, -8.0, 5.0}).Feed({-20.0, -8.0, -2.0});
    // Odd moves go to x = 20 and even ones to -20, while y creeps from -7.96 to 7.96. That makes
    // 399 passes, each 40 long and 0.04 further on.
    for (int move = 1; move < 400; ++move)
        path.Feed({move % 2 ? 20.0 : -20.0, -8.0 + 16.0 * move / 400, -2.0});
    return path;
}

/// One view that cuts, plays in a loop, refines, runs collisions, compares and is resized, while two host threads and
/// its listener call every export in a seeded order. Each call is timed: one whose header does not say that it waits
/// must return within kAtOnceLimit; any call within the patience; closing within kCloseLimit, leaving no thread.
class BusyHost
{
public:
    // The first call over this limit is only remembered under its name. The second, or one longer
    // than kFrameLength, is a finding.
    static constexpr auto kAtOnceLimit = std::chrono::milliseconds(50);
    /// Longer than the scheduler keeps a thread from the processor here, and as long as a frame of a view that cuts.
    static constexpr auto kFrameLength = std::chrono::milliseconds(250);
    static constexpr auto kCloseLimit = std::chrono::seconds(2);

    // The extra trace at the back is the one that the listener hands to CallExport, which writes
    // nothing into it for a call from a listener.
    explicit BusyHost(const RandomHostSettings& settings) : m_settings(settings), m_traces(settings.threads + 1) {}

    RandomHostOutcome Run()
    {
        if (!OSV_InitOpenGL())
            return Fail("OSV_InitOpenGL failed");
        OSV_Hint(Hint::HiddenWindow, 0);
        OSV_Hint(Hint::OffscreenPresentation, 0);
        Slot& slot = m_pool.At(0);

        // The driver and the parallel loops keep threads of their own once they have run, so the threads are
        // counted after a view like this one has come and gone.
        if (Render* first = OSV_CreateView(slot.window->Handle()))
        {
            // The first view gets the same work as the second, so that whatever starts its threads
            // only once has done so before the count.
            MakeBusy(first);
            OSV_CloseView(first);
        }
        // Counted before the watchdog and the workers start. The second count comes after they
        // have ended, so the host's own threads appear in neither.
        const size_t threadsBefore = ThreadCount();
        slot.view = OSV_CreateView(slot.window->Handle());
        if (!slot.view)
            return Fail("OSV_CreateView failed");
        // Set before the listener is registered, because Notify uses it without a test for null.
        m_listener.host = this;
        OSV_SetCallbackListener(slot.view, &m_listener);
        MakeBusy(slot.view);
        {
            std::jthread watchdog([this](std::stop_token stop) { Watch(stop); });
            {
                // The inner block joins the workers, so no host thread is inside a call when the
                // view is closed. The watchdog lives on until the outer block ends.
                std::vector<std::jthread> workers;
                for (unsigned index = 0; index < m_settings.threads; ++index)
                    workers.emplace_back([this, index] { Work(index); });
            }
            const Clock::time_point start = Clock::now();
            // Raised before the close, so that a notification which comes during it makes no
            // further call on the view.
            m_closing = true;
            OSV_CloseView(slot.view);
            const Clock::duration closing = Clock::now() - start;
            m_outcome.closing = std::chrono::duration_cast<std::chrono::milliseconds>(closing);
            if (closing > kCloseLimit)
                Fault("OSV_CloseView took " + Milliseconds(closing));
            slot.view = nullptr;
        }
        // Threads that run on after the close are a finding. Fewer threads than before are not.
        if (const size_t threadsAfter = ThreadCountOnceEnded(threadsBefore); threadsAfter > threadsBefore)
            Fault("closing left " + std::to_string(threadsAfter - threadsBefore) + " threads");
        OSV_TerminateOpenGL();
        m_outcome.calls = m_calls;
        // The view that came and went before the count is left out.
        m_outcome.viewsOpened = 1;
        m_outcome.notifications = m_listener.notifications;
        return m_outcome;
    }

private:
    /// Calls an export in each notification, on whichever thread notifies.
    class Listener final : public CallbackListener
    {
    public:
        void Notify(ListenerCode, int32_t) override
        {
            // The count serves as the draw, so each notification picks its export and values anew,
            // whichever thread it comes on.
            const uint64_t count = ++notifications;
            if (!host->m_closing)
                host->CallExport(host->m_traces.back(), count, true);
        }

        BusyHost* host = nullptr;
        std::atomic<uint64_t> notifications = 0;
    };

    // Used only before the watchdog and the workers start, so it adds the finding without the
    // lock.
    RandomHostOutcome Fail(std::string fault)
    {
        m_outcome.faults.push_back(std::move(fault));
        return m_outcome;
    }

    static std::string Milliseconds(Clock::duration duration)
    {
        // Cut to whole milliseconds, so 50.9 ms reads as 50 ms.
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()) + " ms";
    }

    void Fault(std::string fault)
    {
        const std::lock_guard lock(m_faultMutex);
        m_outcome.faults.push_back(fault + " (seed " + std::to_string(m_settings.seed) + ")");
    }

    // Sets the view up from nothing, or again in the midst of its work, since Work calls it on a
    // view that is already busy. Tools, toolpath and stock are given before the commands that run
    // and play the simulation.
    void MakeBusy(Render* view)
    {
        HostTools tools{FlatMill(4, 30)};
        const HostToolTable table = tools.Table();
        OSV_SetToolTable(view, &table);
        const HostToolpath toolpath = m_toolpath.Host();
        OSV_SetToolpath(view, &toolpath);
        // A block of 60 x 60 x 12 with its top at z = 0, into which the toolpath cuts.
        HostStockDefinition stock{
            .kind = StockKind::BoxByCorners, .boxMinimum = {-30, -30, -12}, .boxMaximum = {30, 30, 0}, .quality = 0.0f};
        OSV_CreateStock(view, stock);
        const StockCompareSettings compare{true, 0.1f, 0.1f};
        OSV_SetStockCompare(view, &compare);
        for (const Command command : {Command::ShowInterface, Command::RunSimulation, Command::Play})
            OSV_Command(view, command);
        // The command toggles, so it is given only when the view is not looping yet; a second
        // MakeBusy would otherwise switch the loop off.
        if (!OSV_Question(view, Question::Looping))
            OSV_Command(view, Command::ToggleLoop);
        OSV_RunCollisionDetection(view);
        OSV_RunMeshRefinement(view);
    }

    void Work(unsigned index)
    {
        OddValues odd(m_settings.seed * 1000003 + index);
        for (unsigned call = 0; call < m_settings.callsPerThread; ++call)
        {
            // Now and then the view is set going again, and its window resized, as a host does with its own.
            if (odd.Chance(0.05))
            {
                m_traces[index].Begin("busy again");
                // Traced for the watchdog but not held to the limit for calls that return at once.
                MakeBusy(m_pool.At(0).view);
                m_traces[index].End();
            }
            if (odd.Chance(0.05))
            {
                // Between 200 and 599 wide, and below between 150 and 449 high.
                const int width = 200 + static_cast<int>(odd.Below(400));
                const int height = 150 + static_cast<int>(odd.Below(300));
                WindowHandle shown = nullptr;
                OSV_GetWindowHandle(m_pool.At(0).view, &shown);
                m_pool.At(0).window->Resize(shown, width, height);
            }
            // Only one number is taken from the thread's sequence for a call. How many values the
            // export then draws does not change what this thread does next.
            CallExport(m_traces[index], odd.Below(std::numeric_limits<uint32_t>::max()), false);
            ++m_calls;
        }
    }

    /// Calls the export that `draw` picks with values drawn from it, and times it.
    void CallExport(Trace& trace, uint64_t draw, bool inListener)
    {
        // The listener passes 1, 2, 3 and so on. The product spreads these over all 64 bits, and
        // as the factor is odd, no two draws give the same seed.
        OddValues odd(m_settings.seed ^ (draw * 0x9E3779B97F4A7C15));
        const Export* chosen = nullptr;
        // Draws again until the export is allowed here. A listener has more names ruled out than a
        // host thread.
        while (!chosen || IsIn(kNotAtAnyTime, chosen->name) || (inListener && IsIn(kHoldResults, chosen->name)))
            chosen = &kExports[odd.Below(std::size(kExports))];
        Slot& slot = m_pool.At(0);
        // The last value keeps stocks coarse, so fine grids never come up in this host, whatever
        // its settings say.
        Call call{slot.view, slot, odd, m_files, [this](std::string fault) { Fault(std::move(fault)); }, false};
        const std::string what = std::string(chosen->name) + (inListener ? " in the listener" : "");
        // Notifications may come on several threads and in the midst of a host thread's call,
        // while a trace holds only one call at a time. The watchdog therefore does not see the
        // listener's calls.
        if (!inListener)
            trace.Begin(what);
        // The host's own lock, which the other thread may hold while its call waits for a frame, is taken before the
        // call is timed: its wait is the host's, not the call's.
        std::unique_lock<std::mutex> results;
        if (IsIn(kHoldResults, chosen->name))
        {
            results = std::unique_lock(slot.results);
            // Tells HoldResults not to take the lock a second time on this thread. The lock itself
            // is held until this method returns, which is after the array has been read.
            call.resultsHeld = true;
        }
        const Clock::time_point start = Clock::now();
        chosen->run(call);
        const Clock::duration took = Clock::now() - start;
        if (!inListener)
            trace.End();
        // A thread of a loaded machine may lose the processor for tens of milliseconds now and then, whatever it
        // does; a call that waits for the frame waits whenever the frame is busy. So a call of those that return at
        // once may exceed the limit once, not twice, and never by as much as a frame of this view takes.
        if (IsIn(kAtOnce, chosen->name) && took > kAtOnceLimit)
        {
            // The finding is added directly below and not through Fault, which would take this
            // same lock again and wait for itself.
            const std::lock_guard lock(m_faultMutex);
            // insert tells whether the name was new. A first call of 80 ms is let pass, a second
            // of 60 ms is a finding, and one of 300 ms is a finding the first time. The name says
            // whether a listener made the call, so the two are excused separately.
            const bool again = !m_slowOnce.insert(what).second;
            if (again || took > kFrameLength)
                m_outcome.faults.push_back(what + " took " + Milliseconds(took) +
                                           (again ? ", not for the first time" : "") + " (seed " +
                                           std::to_string(m_settings.seed) + ")");
        }
        // Applies to the listener's calls too, which have no trace, but only once they have
        // returned.
        if (took > m_settings.patience)
            Fault(what + " took " + Milliseconds(took) + ", longer than any work of it");
    }

    /// A call that runs longer than any work of it waits for something that never comes.
    void Watch(std::stop_token stop) { WatchCalls(stop, m_traces, m_settings.patience, m_settings.seed); }

    RandomHostSettings m_settings;
    Files m_files;
    // Only slot 0 is used, without Borrow or Alone: the view is opened before the workers start
    // and closed after they are joined.
    ViewPool m_pool;
    // Built once and kept for the whole run, since MakeBusy gives its record to the view again and
    // again.
    ToolpathBuilder m_toolpath = BusyToolpath();
    Listener m_listener;
    std::vector<Trace> m_traces; ///< One for each host thread; the listener's calls are timed alone.
    // Atomic, because Run writes it while notifications may read it on other threads.
    std::atomic<bool> m_closing = false;
    std::atomic<uint64_t> m_calls = 0;
    std::mutex m_faultMutex;
    // Guarded by m_faultMutex, like the findings.
    std::set<std::string> m_slowOnce; ///< The calls that took longer than kAtOnceLimit once.
    RandomHostOutcome m_outcome;
};

} // namespace

// The host is a temporary that lives until Run has returned, and the outcome outlasts it as a
// copy.
RandomHostOutcome RunRandomHost(const RandomHostSettings& settings)
{
    return RandomHost(settings).Run();
}

RandomHostOutcome RunBusyHost(const RandomHostSettings& settings)
{
    return BusyHost(settings).Run();
}

} // namespace Testing
