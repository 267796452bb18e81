/*
 * Runs short jobs against a box of stock and checks which moves are blamed for rapid cuts, cuts
 * with a stopped spindle, and contacts of shank or holder. Each job goes through CutRig, which
 * loads tool and path into a cut record and updates it until the final result is done. Reported
 * element numbers are indices into the path, where 0 is the starting pose, so the first real move
 * is 1. The last test needs no rig and decodes hand-made bit and range words.
 */
#include "tests/stock/CutRig.h"

#include <gmock/gmock.h>

namespace Testing
{
namespace
{

using namespace Ostrel;
using testing::ElementsAre;
using testing::IsEmpty;

class StockCollision : public GLTest
{
protected:
    // Replaces tool and path on the same rig, so one test can check several jobs in turn; settings
    // made on the record stay.
    FinalElementResult Check(const HostTool& tool, std::vector<Element> path)
    {
        rig.SetJob(tool, std::move(path));
        return rig.RunCollisionCheck();
    }

    CutRig rig; // From (-20, -15, -12) to (20, 15, 0).
};

// Leaves out where along the move the contact lies, for tests that care just about which move is
// to blame.
std::vector<uint32_t> ElementsOf(const std::vector<ContactRange>& contacts)
{
    std::vector<uint32_t> elements;
    for (const ContactRange& contact : contacts)
        elements.push_back(contact.element);
    return elements;
}

TEST_F(StockCollision, BlamesTheMovesThatRunIntoMaterial)
{
    // The extra bit moves a rapid from the rapids list to flaggedRapids, so 4 must show up there
    // and not beside 1.
    Element marked = MoveTo({10, 10, -0.2f}, Kind::Rapid);
    marked.code |= Element::kMarkedBit;
    const std::vector<Element> path{StartAt({-10, 0, 5}),
                                    MoveTo({-10, 0, -5}, Kind::Rapid), // 1: plunges
                                    MoveTo({-10, 0, 5}, Kind::Rapid),
                                    MoveTo({10, 10, 5}, Kind::Rapid),
                                    marked, // 4: dips by less than half a cell
                                    MoveTo({10, 10, 5}, Kind::Rapid),
                                    MoveTo({10, -5, 5}, Kind::SpindleStopped),
                                    MoveTo({10, -5, -3}, Kind::SpindleStopped), // 7
                                    MoveTo({10, -5, 5}, Kind::SpindleStopped)};
    for (const HostTool& tool : {FlatMill(3, 20), BallMill(3, 20), BullNoseMill(3, 1, 20), TSlotMill(3, 2, 1, 20)})
    {
        const CutElementLists cuts = Check(tool, path).cuts;
        EXPECT_THAT(cuts.rapids, ElementsAre(1));
        EXPECT_THAT(cuts.flaggedRapids, ElementsAre(4));
        EXPECT_THAT(cuts.spindleStopped, ElementsAre(7));
    }

    // Rapids now remove nothing, so the volume stays the same, yet the plunge must still be
    // blamed.
    rig.record.SetRemovalSettings({.applyRapidMoves = false});
    EXPECT_THAT(Check(FlatMill(3, 20), {path[0], path[1]}).cuts.rapids, ElementsAre(1));
    EXPECT_EQ(rig.record.GetFinalVolume(), rig.record.GetInitialVolume());
}

TEST_F(StockCollision, RetracingACutIsClean)
{
    // The two axes differ slightly, so the last cut turns on its way. Along the tilted axis z
    // changes by 5 / sqrt(30) = 0.913 per unit, so the pecks reach z = -3.65 and -7.30, both above
    // the bottom at -12.
    const glm::vec3 tilted = glm::normalize(glm::vec3(1, 2, 5));
    const glm::vec3 turned = glm::normalize(glm::vec3(1.1f, 2, 5));
    const glm::vec3 hole(-12, 6, 0);
    const std::vector<Element> path{
        // Pecks, rapid to the very bottom.
        StartAt(hole + 5.0f * tilted, tilted), MoveTo(hole - 4.0f * tilted, Kind::Cut, tilted),
        MoveTo(hole + 5.0f * tilted, Kind::Rapid, tilted), MoveTo(hole - 4.0f * tilted, Kind::Rapid, tilted),
        MoveTo(hole - 8.0f * tilted, Kind::Cut, tilted), MoveTo(hole + 5.0f * tilted, Kind::Rapid, tilted),
        // A slot on grid planes, and back through it.
        StartAt({-30, -8, -4.065f}), MoveTo({0, -8, -4.065f}), MoveTo({7, -8, -4.065f}),
        MoveTo({-30, -8, -4.065f}, Kind::Rapid),
        // The same with an axis that turns.
        StartAt({30, 4, -5}, tilted), MoveTo({8, 5, -6}, Kind::Cut, turned), MoveTo({30, 4, -5}, Kind::Rapid, tilted)};

    for (const float radius : {1.0f, 4.0f})
    {
        for (HostTool tool : {FlatMill(radius, 12), BallMill(radius, 12), BullNoseMill(radius, 0.5f, 12),
                              ConeMill(radius, 0.6f * radius, 12)})
        {
            // The shank is as wide as the cutter and follows it along the very wall it cut, where
            // the slightest rounding could pass for a contact.
            const FinalElementResult result = Check(tool.WithShank(radius, 30).WithHolder(10, 50), path);
            EXPECT_EQ(result.cuts, CutElementLists{});
            EXPECT_EQ(result.contacts, PartContacts{});
            EXPECT_THAT(rig.Extract().colors, testing::Each(testing::Ne(1)));
        }
    }
}

TEST_F(StockCollision, ShankInTheCuttersWakeIsCleanAndUnderARoofIsNot)
{
    for (const float radius : {1.0f, 4.0f})
    {
        // The cutter ends radius + 4.5 above the tip. At z = -4 that is above the stock; at -8
        // with radius 1 it is -2.5, so the shank runs inside the slot of the first pass, which has
        // its full width from -3 up. At z = -10 the cutter ends at -4.5 or, with radius 4, at
        // -1.5, and the shank meets uncut material.
        const HostTool tool = BallMill(radius, radius + 4.5f).WithShank(radius, 30);
        const FinalElementResult steps = Check(tool, {StartAt({-30, 1, -4}), MoveTo({30, 5, -4}), MoveTo({30, 5, -8}),
                                                      MoveTo({-30, 1, -8}), MoveTo({-30, 1, 5})});
        EXPECT_EQ(steps.contacts, PartContacts{});

        // The second pass takes the roof away, but too late.
        const FinalElementResult deep =
            Check(tool, {StartAt({-30, 1, -10}), MoveTo({30, 5, -10}), MoveTo({30, 5, -4}), MoveTo({-30, 1, -4})});
        EXPECT_THAT(ElementsOf(deep.contacts.shaft), ElementsAre(1));
    }
}

TEST_F(StockCollision, HolderIsTestedWithItsTrueProfileAndCutsNothing)
{
    // A cone that is 4 wide at height 5, and 14 at 15, under a groove and a flange.
    const HostTool tool =
        FlatMill(2, 5).WithRevolved(ToolPart::Holder, {Line(0, 5), Line(4, 5), Line(14, 15), Line(14, 17), Line(6, 17),
                                                       Line(6, 32), Line(20, 32), Line(20, 40), Line(0, 40)});
    const auto pass = [](float y, float z) { return std::vector{StartAt({-50, y, z}), MoveTo({50, y, z})}; };

    // At the top of the stock the cone is 9 wide.
    EXPECT_THAT(Check(tool, pass(25, -10)).contacts.holder, IsEmpty());
    // The side of the stock is at y = 15, so this pass leaves 8 for a cone 9 wide, while the one
    // at y = 25 left 10.
    EXPECT_THAT(ElementsOf(Check(tool, pass(23, -10)).contacts.holder), ElementsAre(1));
    // Heights 17 to 32 of the groove lie at z = -13.5 to 1.5 and enclose the stock from -12 to 0.
    // The gap is 7: more than the groove's 6, less than the 14 and 20 of its neighbours.
    EXPECT_THAT(Check(tool, pass(22, -30.5f)).contacts.holder, IsEmpty()) << "the stock is in the groove";

    // Its clearance of 0.28 brings the cone to the faces at x = -20 and 20 that much sooner.
    const std::vector<ContactRange> contacts = Check(tool, pass(0, -10)).contacts.holder;
    ASSERT_THAT(ElementsOf(contacts), ElementsAre(1));
    // Contact starts 20 + 9 + 0.28, about 29.3, before the centre. The move runs 100 from x = -50,
    // which gives fractions 0.207 and 0.793.
    EXPECT_NEAR(contacts[0].first, (50 - 29.3) / 100, 0.003);
    EXPECT_NEAR(contacts[0].last, (50 + 29.3) / 100, 0.003);
    // Just the cutter's slot is gone: 40 long, 4 wide and 5 high, or 800.
    EXPECT_NEAR(*rig.record.GetInitialVolume() - *rig.record.GetFinalVolume(), 40 * 4 * 5, 8);
}

TEST_F(StockCollision, ResultIsTheSameAfterPlayback)
{
    const HostTool tool = FlatMill(5, 6).WithHolder(7, 30);
    // In this first pass the holder starts at z = -2, inside the stock. The passes at z = -3 then
    // clear that layer, so a check made on the played stock would find no contact.
    std::vector<Element> path{StartAt({-30, 0, -8}), MoveTo({30, 0, -8})};
    for (const float y : {-8.0f, 0.0f, 8.0f})
        path.insert(path.end(), {MoveTo({-30, y, -3}, Kind::Jump), MoveTo({30, y, -3})});

    rig.SetJob(tool, path);
    // Leaves the check half done, with the first volume known and the last one not, before
    // playback takes over.
    while (!rig.record.GetInitialVolume())
        rig.record.UpdateFinal();
    rig.CutAll();
    EXPECT_FALSE(rig.record.GetFinalVolume());
    EXPECT_THAT(ElementsOf(rig.RunCollisionCheck().contacts.holder), ElementsAre(1));
    EXPECT_THAT(ElementsOf(rig.RunCollisionCheck().contacts.holder), ElementsAre(1));
    // A finished result is handed out once; RunCollisionCheck has already taken it.
    EXPECT_FALSE(rig.record.GetFinalResult().done) << "the request has ended";

    EXPECT_EQ(Check(FlatMill(5, 20).WithHolder(7, 30), path).contacts, PartContacts{});
}

TEST(ElementResults, BitsCountFromTheTopAndPartsShareARange)
{
    // Bit 0 is the highest of the first word: 0x09000000 holds 4 and 7, 0x40000002 holds 32 + 1
    // and 32 + 30. Four bits belong to an element, so 4 and 7 are two parts of element 1, 33
    // belongs to element 8 and 62 to element 15.
    const uint32_t bits[] = {0x09000000, 0x40000002};
    EXPECT_THAT(CollectSetBits(bits), ElementsAre(4, 7, 33, 62));

    std::vector<uint32_t> ranges(32, 0);
    // Two range words per element put those of element 1 at 2 and 3; 0 and 65535 decode to 0.0 and
    // 1.0.
    ranges[3] = 65535;
    const PartContacts contacts = DecodePartContacts(bits, ranges);
    EXPECT_THAT(contacts.holder, ElementsAre(ContactRange{1, 0.0f, 1.0f}));
    EXPECT_EQ(contacts.spindle, contacts.holder);
    EXPECT_THAT(ElementsOf(contacts.shaft), ElementsAre(8));
    EXPECT_THAT(ElementsOf(contacts.shoulder), ElementsAre(15));
}

} // namespace
} // namespace Testing
