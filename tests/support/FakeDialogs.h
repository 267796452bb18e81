#pragma once

#include "Platform/System.h"
#include "tests/support/TempFolder.h"

namespace Testing
{

/// Puts a script in zenity's place, which notes its arguments, one a line, and then does what the test says.
class FakeDialogs
{
public:
    FakeDialogs() { SetEnvironment("PATH", m_folder.Path().string() + ":" + m_path); }
    ~FakeDialogs() { SetEnvironment("PATH", m_path); }

    void Answer(const std::string& commands)
    {
        std::filesystem::remove(m_folder / "zenity.arguments");
        const auto script = m_folder.Write("zenity", "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$0.arguments\"\n" + commands);
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    /// Of the dialog that was opened since `Answer`; empty when there was none.
    std::string Arguments() const { return ReadFile(m_folder / "zenity.arguments"); }

private:
    TempFolder m_folder;
    std::string m_path = Platform::EnvironmentVariable("PATH");
};

} // namespace Testing
