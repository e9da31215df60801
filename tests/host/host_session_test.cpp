/*
 * Tests the host side of a format module session: the guard over the parameter block, access to
 * its fields by name, and the callbacks the module makes. The callbacks take no state argument and
 * find theirs through a pointer set with SetCurrentCallbacks. A test therefore installs a
 * CallbackState first and clears the pointer before that state goes away.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/host_callbacks.h"
#include "host/host_handles.h"
#include "host/param_block_fields.h"

namespace {

TEST(ParamBlockCanaries, EveryByteOutsideTheModulesFieldsIsGuarded) {
    FormatParamBlock block;
    host::FillWithCanaries(block);
    auto* bytes = reinterpret_cast<uint8_t*>(&block);
    EXPECT_EQ(bytes[0], host::CanaryByte(0));
    EXPECT_EQ(bytes[850], host::CanaryByte(850));  // the gap after columnBytes
    // The module's own fields are left at zero, not filled with guard bytes.
    EXPECT_EQ(block.rowBytes, 0);

    // Each case flips a single byte: those the module may write must pass unnoticed, all others
    // must be reported as damage.
    struct Case {
        int32_t offset;
        bool damage;
    } cases[] = {
        {offsetof(FormatParamBlock, dataLimit), false},       // the module's to write
        {offsetof(FormatParamBlock, requestBlock) + 3, false},
        {1199, false},
        {0, true},                                              // canary
        {850, true},
        {1097, true},                                           // right after previewOnly
        {offsetof(FormatParamBlock, previewOnly), true},         // the host's field
        {offsetof(FormatParamBlock, basicSuite) + 1, true},
    };
    for (const Case& c : cases) {
        FormatParamBlock copy = block;
        const host::BlockSnapshot before(copy);
        // Flipping all bits changes the byte whatever it held before, so the case does not depend
        // on the guard pattern.
        reinterpret_cast<uint8_t*>(&copy)[c.offset] ^= 0xFF;
        EXPECT_EQ(!before.Damage(copy).empty(), c.damage) << "offset " << c.offset;
    }
}

TEST(ParamBlockFields, NamedFieldsReadAndWriteAtTheirOffsets) {
    FormatParamBlock block{};
    const host::ParamBlockField* map = host::FindParamBlockField("planeMap[2]");
    ASSERT_NE(map, nullptr);
    // The elements are 16 bits wide, so element 2 lies 4 bytes after the start of planeMap at 860.
    EXPECT_EQ(map->offset, 864);
    // A negative number shows that the sign survives the write into the 16-bit field.
    host::WriteField(block, *map, -3);
    EXPECT_EQ(block.planeMap[2], -3);
    const host::ParamBlockField* bottom = host::FindParamBlockField("bandRect32.bottom");
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->offset, 1128);
    EXPECT_EQ(host::FindParamBlockField("nonsense"), nullptr);
}

// advance as the module drives it: the row in rowData, the band in 16- or 32-bit form.
class HostAdvance : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&block_, 0, sizeof block_);
        // The image is 2 pixels wide and 3 rows high with 4 bytes per pixel, which makes 8 bytes
        // per row and 24 in all.
        block_.imageWidth = 2;
        block_.imageHeight = 3;
        block_.columnBytes = 4;
        block_.rowBytes = 8;
        // Swaps planes 0 and 2 and leaves 1 and 3 in place.
        const int16_t map[4] = {2, 1, 0, 3};
        std::memcpy(block_.planeMap, map, sizeof map);
        state_.block = &block_;
        host::SetCurrentCallbacks(&state_);
    }
    // The pointer refers to a member of this fixture and would dangle in the next test if it were
    // kept.
    void TearDown() override { host::SetCurrentCallbacks(nullptr); }
    // Prepares a call without making it: sets the 16-bit band, whose bottom and right are
    // exclusive, and points rowData at the two sample pixels.
    void Row(int16_t top, int16_t left, int16_t bottom, int16_t right) {
        block_.bandRect16 = Rect16{top, left, bottom, right};
        block_.rowData = row_;
    }
    FormatParamBlock block_;
    host::CallbackState state_;
    uint8_t row_[8] = {10, 11, 12, 13, 20, 21, 22, 23};
};

TEST_F(HostAdvance, CopiesTheRowByThePlaneMap) {
    Row(1, 0, 2, 2);
    EXPECT_EQ(host::HostAdvance(), 0);
    ASSERT_EQ(state_.image.pixels.size(), 24u);
    // Row 1 covers bytes 8 to 15 of the image.
    const std::vector<uint8_t> row1(state_.image.pixels.begin() + 8, state_.image.pixels.begin() + 16);
    // In each pixel the first and third byte change places: 10, 11, 12, 13 becomes 12, 11, 10, 13.
    EXPECT_EQ(row1, (std::vector<uint8_t>{12, 11, 10, 13, 22, 21, 20, 23}));
    EXPECT_EQ(state_.image.rowsSeen, (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_TRUE(state_.problems.empty());
}

// A band must be exactly one full-width row inside the image, with data behind it. Each case
// breaks one of these conditions.
TEST_F(HostAdvance, RefusesRowsThatAreNotOneRowOfTheImage) {
    struct Case {
        Rect16 band;
        bool rowData;
    } cases[] = {
        {{0, 0, 1, 2}, false},  // no row data
        {{0, 0, 2, 2}, true},   // two rows
        {{0, 1, 1, 2}, true},   // not from the left edge
        {{0, 0, 1, 1}, true},   // not the full width
        {{3, 0, 4, 2}, true},   // below the image
    };
    for (const Case& c : cases) {
        Row(c.band.top, c.band.left, c.band.bottom, c.band.right);
        if (!c.rowData) block_.rowData = nullptr;
        EXPECT_NE(host::HostAdvance(), 0);
    }
    // The state is shared by all the cases, so five refusals add up to five recorded problems.
    EXPECT_EQ(state_.problems.size(), 5u);
}

TEST_F(HostAdvance, WideFlagsSelectTheThirtyTwoBitForm) {
    block_.wideCoordinates[0] = block_.wideCoordinates[1] = 1;
    block_.imageWidth32 = 2;
    block_.imageHeight32 = 3;
    // This call is still needed because it sets rowData. A band of 9, 9, 9, 9 would be refused if
    // the host read it.
    Row(9, 9, 9, 9);  // the 16-bit form is not looked at
    // Row 2, the last one, in the order top, left, bottom, right.
    block_.bandRect32 = Rect32{2, 0, 3, 2};
    EXPECT_EQ(host::HostAdvance(), 0);
    EXPECT_EQ(state_.image.rowsSeen[2], 1);
}

// The scripted error strikes at the second call and is returned unchanged. The third call succeeds
// again, and sending the same row repeatedly is accepted.
TEST_F(HostAdvance, ScriptedErrorAtRowN) {
    state_.failAdvanceAt = 2;
    state_.advanceError = -25;
    Row(0, 0, 1, 2);
    EXPECT_EQ(host::HostAdvance(), 0);
    EXPECT_EQ(host::HostAdvance(), -25);
    EXPECT_EQ(host::HostAdvance(), 0);
}

TEST(HostCallbacks, AbortProgressAndNewHandleFollowTheirScripts) {
    host::CallbackState state;
    host::SetCurrentCallbacks(&state);
    // The first two polls return 0; from the third on the answer is non-zero.
    state.cancelAtAbortCall = 3;
    EXPECT_EQ(host::HostAbortTest(), 0);
    EXPECT_EQ(host::HostAbortTest(), 0);
    EXPECT_NE(host::HostAbortTest(), 0);
    EXPECT_NE(host::HostAbortTest(), 0);  // a cancel stays

    host::HostReportProgress(1, 1024);
    EXPECT_EQ(state.progress, (std::vector<std::pair<int32_t, int32_t>>{{1, 1024}}));

    state.failNewHandleAt = 2;
    Handle first = host::HostNewHandle(4);
    ASSERT_NE(first, nullptr);
    // Fresh memory is filled with a marker byte, unlike the zeros host::NewHandle gives, so a
    // module relying on cleared memory shows up.
    EXPECT_EQ(static_cast<uint8_t>((*first)[3]), host::kFreshHandleByte);
    EXPECT_EQ(host::HostNewHandle(4), nullptr);
    host::DisposeHandle(first);
    host::SetCurrentCallbacks(nullptr);
}

}  // namespace
