#include "Platform/Dialogs.h"

#include "Platform/System.h"
#include "tests/support/HostWindow.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <future>

namespace
{

using namespace Platform;
using testing::HasSubstr;

/// Puts a script in zenity's place, which notes its arguments, one a line, and then does what the test says.
class Dialogs : public testing::Test
{
protected:
    Dialogs() { Testing::SetEnvironment("PATH", m_folder.Path().string() + ":" + m_path); }
    ~Dialogs() override { Testing::SetEnvironment("PATH", m_path); }

    void Answer(const std::string& commands)
    {
        const auto script = m_folder.Write("zenity", "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$0.arguments\"\n" + commands);
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    std::string Arguments() const { return Testing::ReadFile(m_folder / "zenity.arguments"); }

private:
    Testing::TempFolder m_folder;
    std::string m_path = EnvironmentVariable("PATH");
};

TEST_F(Dialogs, GiveTheAnswerAndPassTextsAsTheyAre)
{
    Answer("echo '/tmp/a b.stl'");
    EXPECT_EQ(AskSavePath({"$(false); 'STL' files", "*.stl"}), "/tmp/a b.stl");
    EXPECT_THAT(Arguments(), HasSubstr("\n--file-filter=$(false); 'STL' files | *.stl\n"));

    Answer("echo 'rgba(128,64,0,0.5)'");
    EXPECT_EQ(AskColor({255, 2, 3}, {}), (Rgb8{128, 64, 0}));
    EXPECT_THAT(Arguments(), HasSubstr("--color=rgb(255,2,3)"));

    Answer("echo 'rgb(1,2,3)'; exit 1");
    EXPECT_FALSE(AskColor({}, {}));
}

TEST_F(Dialogs, EndWhenAskedToStop)
{
    Answer("exec sleep 1000");
    std::stop_source stop;
    auto answer = std::async(std::launch::async, [&] { return AskSavePath({"", "*"}, stop.get_token()); });
    EXPECT_TRUE(Testing::Eventually([&] { return !Arguments().empty(); }));

    stop.request_stop();
    EXPECT_FALSE(answer.get());
}

} // namespace
