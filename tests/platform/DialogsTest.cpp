#include "Platform/Dialogs.h"

#include "tests/support/FakeDialogs.h"
#include "tests/support/HostWindow.h"

#include <gmock/gmock.h>

#include <future>

namespace
{

using namespace Platform;
using testing::HasSubstr;

class Dialogs : public testing::Test, protected Testing::FakeDialogs
{
};

TEST_F(Dialogs, GiveTheAnswerAndPassTextsAsTheyAre)
{
    Answer("echo '/tmp/a b.stl'");
    EXPECT_EQ(AskSavePath({"$(false); 'STL' files", "*.stl"}), "/tmp/a b.stl");
    // The line breaks on both sides make this match a whole argument, so quotes and $( ) must
    // arrive unexpanded.
    EXPECT_THAT(Arguments(), HasSubstr("\n--file-filter=$(false); 'STL' files | *.stl\n"));

    Answer("echo 'rgba(128,64,0,0.5)'");
    EXPECT_EQ(AskColor({255, 2, 3}, {}), (Rgb8{128, 64, 0}));
    EXPECT_THAT(Arguments(), HasSubstr("--color=rgb(255,2,3)"));

    // The printed colour is well formed, but exit status 1 still means no answer.
    Answer("echo 'rgb(1,2,3)'; exit 1");
    EXPECT_FALSE(AskColor({}, {}));
}

TEST_F(Dialogs, EndWhenAskedToStop)
{
    Answer("exec sleep 1000");
    std::stop_source stop;
    auto answer = std::async(std::launch::async, [&] { return AskSavePath({"", "*"}, stop.get_token()); });
    // Recorded arguments show that the program is running, so the stop meets an open dialog.
    EXPECT_TRUE(Testing::Eventually([&] { return !Arguments().empty(); }));

    stop.request_stop();
    EXPECT_FALSE(answer.get());
}

} // namespace
