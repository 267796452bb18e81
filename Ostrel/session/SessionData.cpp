/*
 * Fills a session from the program's labels, camera, key bindings and theme colours, and moves it
 * to and from files. The Store methods turn live objects into the record members inherited from
 * SessionContent; Save passes those members to WriteSessionBlob, and Load has ReadSessionBlob fill
 * them. LoadStoredColorsOnce takes the same reading path for the settings file and hands the
 * colours it finds to all themes.
 */
#include "Ostrel/session/SessionData.h"

#include "Ostrel/Interface.h"
#include "Ostrel/camera/CameraModel.h"
#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/host/Files.h"
#include "Ostrel/host/Folders.h"
#include "Ostrel/host/Identifiers.h"
#include "Ostrel/host/UiLabelTable.h"
#include "Ostrel/session/SessionFormat.h"

#include <fstream>
#include <mutex>
#include <random>
#include <utility>

namespace Ostrel
{
namespace
{

constexpr unsigned kLoadsPerPurge = 16;

// These numbers are the id bytes of stored records, so changing one would change the meaning of
// existing files.
enum class CameraField
{
    Up = 0,
    Forward = 1,
    AlignHorizon = 2,
    OrthoWidth = 3,
    Eye = 4,
    Perspective = 5
};

// Numbered from 0 for Source to 5 for Alt and stored as id bytes, so a new field belongs at the
// end.
enum class KeyBindingField
{
    Source,
    Event,
    Action,
    Control,
    Shift,
    Alt
};

/// The colours that the user can pick, in the order of their keys.
std::array<glm::vec4*, 9> SetupColorsOf(ColorTheme& theme)
{
    // The position in the array is the stored key: stock[2] has key 0 and compareMin key 6. The
    // pointers lead into the theme and last no longer than it does.
    auto& stock = theme.stockColors;
    return {&stock[2], &stock[3],         &stock[4],          &stock[5],        &stock[6],
            &stock[7], &theme.compareMin, &theme.compareGood, &theme.compareMax};
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("Could not open file");
    file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    // Buffered bytes may reach the disk only here, so the stream is tested again after closing.
    file.close();
    if (!file)
        throw std::runtime_error("Error writing file");
}

} // namespace

void SessionData::Load(std::span<const std::uint8_t> image)
{
    if (std::random_device()() % kLoadsPerPurge == 0)
        PurgeStaleCacheFolders();
    try
    {
        m_cacheFolder.emplace();
    }
    catch (const std::filesystem::filesystem_error&)
    {
        // Nothing that is read needs the folder, so a temporary folder that is full or missing costs no stored colours.
    }
    ReadSessionBlob(*this, image);
}

void SessionData::Save(const std::filesystem::path& path) const
{
    // The draft lies beside its target so that the rename stays within one file system, and its
    // generated name keeps it apart from other drafts.
    const std::filesystem::path draft = path.parent_path() / (GenerateUuid() + ".tmp");
    try
    {
        WriteFile(draft, WriteSessionBlob(*this));
        std::filesystem::rename(draft, path);
    }
    catch (...)
    {
        // WriteSessionBlob may have thrown before there was a draft. The overload with an error
        // code keeps a failed removal from replacing the exception that is rethrown.
        std::error_code neverWritten;
        std::filesystem::remove(draft, neverWritten);
        throw;
    }
}

void SessionData::StoreUiLabels(const UiLabelTable& table)
{
    labels.clear();
    for (const std::u16string& text : table.texts)
        labels.push_back({static_cast<std::uint16_t>(labels.size()), text});
}

void SessionData::StoreCamera(const CameraModel& model)
{
    using enum CameraField;
    // Each record carries its own id, so their order here is free. Pack fills values shorter than
    // 24 bytes with zeros.
    camera = {CameraValueRecord(Up, model.pose.up),
              CameraValueRecord(Forward, model.pose.forward),
              CameraValueRecord(Eye, model.pose.eye),
              CameraValueRecord(OrthoWidth, model.pose.orthoWidth),
              CameraValueRecord(AlignHorizon, model.alignHorizon),
              CameraValueRecord(Perspective, model.perspective)};
}

void SessionData::StoreKeyBindings(std::span<const KeyBinding> bindings)
{
    using enum KeyBindingField;
    using Value = KeyBindingValueRecord;
    for (const KeyBinding& binding : bindings)
        keyBindings.push_back(
            {{Value(Source, binding.source), Value(Event, binding.event), Value(Action, binding.action),
              Value(Control, binding.control), Value(Shift, binding.shift), Value(Alt, binding.alt)}});
}

void SessionData::StoreThemeColors()
{
    ColorTheme theme = CurrentTheme();
    setupColors.clear();
    // The size before each insertion is the next key, which gives 0 to 8 after the clearing above.
    for (const glm::vec4* color : SetupColorsOf(theme))
        setupColors.emplace(setupColors.size(), *color);
}

void SessionData::ApplyThemeColors() const
{
    EditAllThemes(
        [this](ColorTheme& theme)
        {
            const auto colors = SetupColorsOf(theme);
            for (const auto& [key, color] : setupColors)
                if (key < colors.size())
                    *colors[key] = color;
        });
}

void LoadStoredColorsOnce()
{
    static std::mutex mutex;
    static bool tried = false;
    const std::scoped_lock lock(mutex);
    // The flag is set before the attempt, so a failed one is not repeated. The lock is held to the
    // end, so a second caller waits until the colours are in place.
    if (std::exchange(tried, true))
        return;

    try
    {
        const std::filesystem::path folder = GetSettingsFolder();
        if (folder.empty())
            return;
        SessionData stored;
        stored.Load(ReadFileBytes(folder / "setup.bin"));
        stored.ApplyThemeColors();
    }
    catch (const std::exception&)
    {
        // Most users have no such file. The built-in colours stay.
    }
}

} // namespace Ostrel
