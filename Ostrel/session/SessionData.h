#pragma once

#include "Ostrel/session/CacheFolder.h"
#include "Ostrel/session/SessionRecords.h"

#include <optional>
#include <span>

namespace Ostrel
{

struct CameraModel;
struct KeyBinding;
struct UiLabelTable;

/// Everything that describes a view's simulation: filled for an export (see also Capture.h), or loaded from an image.
class SessionData : public SessionContent
{
public:
    /// Takes a cache folder for the rest of its life, if one can be made, and reads the image if its hash is right.
    /// One load in sixteen also purges stale cache folders.
    void Load(std::span<const std::uint8_t> image);

    /// Writes the session file. It replaces an earlier one only once it is complete; throws when it cannot.
    void Save(const std::filesystem::path& path) const;

    void StoreUiLabels(const UiLabelTable& table);
    void StoreCamera(const CameraModel& model);
    void StoreKeyBindings(std::span<const KeyBinding> bindings);

    /// Takes the nine colours that the user can pick from the current theme.
    void StoreThemeColors();
    /// Puts those of the nine that are stored into all themes.
    void ApplyThemeColors() const;

private:
    std::optional<CacheFolder> m_cacheFolder;
};

/// Applies the colours of "setup.bin" in the settings folder, if there is a sound one. Only the first call of the
/// process does anything.
void LoadStoredColorsOnce();

} // namespace Ostrel
