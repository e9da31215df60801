/*
 * Checks the in-memory byte stream that is handed to the runtime: its positions, bounded reads and
 * writes, reference count and name. The seek and read rules are held in a table of cases, where
 * one stream runs through a list of steps and its position is compared after each of them. The
 * remaining tests cover a stream without a buffer, calls through the function table, writes at the
 * buffer's end and the stream's lifetime. Streams work directly on the caller's bytes, so the
 * arrays in these tests outlive their use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "view3d/runtime_stream.h"

namespace {

// One action and its expected outcome. A read uses offset as its byte count and ignores origin.
struct Step {
    enum Kind { kSeek, kRead } kind;
    int64_t offset;  // seek offset, or read count
    int32_t origin;
    uint64_t result;  // seek result, or bytes read
    uint64_t position;
};

// The name becomes part of the generated test's name, so it must be unique within the table and
// consist of letters, digits or underscores.
struct StreamCase {
    const char* name;
    uint32_t size;
    std::vector<Step> steps;
};

class StreamSeekRead : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamSeekRead, FollowsTheTable) {
    const StreamCase& c = GetParam();
    std::vector<uint8_t> bytes(c.size);
    // Neighbouring bytes differ, so a read from the wrong position shows; for the sizes used here
    // no byte equals the 0x5A filler.
    for (uint32_t i = 0; i < c.size; ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i);
    U3DBitStream stream;
    stream.SetBuffer(bytes.data(), c.size);
    EXPECT_EQ(stream.Size(), c.size);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i);
        if (step.kind == Step::kSeek) {
            EXPECT_EQ(stream.Seek(step.offset, step.origin), step.result);
        } else {
            // Taken before the read, which moves the position; the comparison needs the place
            // where the bytes came from.
            const uint64_t before = stream.Tell();
            // One byte more than requested, so that the index equal to the result is valid even
            // for a full read: a count of 10 gives 11 bytes, and out[10] must still be 0x5A.
            std::vector<uint8_t> out(static_cast<size_t>(step.offset) + 1, 0x5A);
            EXPECT_EQ(stream.Read(out.data(), static_cast<uint32_t>(step.offset)), step.result);
            // With nothing read, the position may lie far outside the buffer, and forming a
            // pointer from it would be invalid.
            if (step.result > 0) {
                EXPECT_EQ(std::memcmp(out.data(), bytes.data() + before, static_cast<size_t>(step.result)), 0);
            }
            EXPECT_EQ(out[static_cast<size_t>(step.result)], 0x5A) << "nothing beyond the count is written";
        }
        EXPECT_EQ(stream.Tell(), step.position);
    }
}

constexpr Step::Kind S = Step::kSeek;
constexpr Step::Kind R = Step::kRead;
// 2^29 bytes are 2^32 bits. A position kept as a 32-bit count of bits would turn 2^29 + 4 into
// byte 4, which lies inside the 10-byte buffer.
constexpr int64_t k2To29 = int64_t{1} << 29;

// Origin 0 counts from the start, 1 from the current position, and 2 backwards from the last byte:
// with 10 bytes, offset 3 gives 10 - 1 - 3 = 6. Targets below zero appear as wrapped unsigned
// values, so 2 - 3 gives ~0 and 9 - 12 = -3 gives ~2; reads from there return nothing and leave
// the position alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamSeekRead,
    testing::Values(
        StreamCase{"ReadAllThenOneMore", 10, {{R, 10, 0, 10, 10}, {R, 1, 0, 0, 10}}},
        StreamCase{"SeekOrigins", 10,
                   {{S, 0, 2, 9, 9}, {S, 3, 2, 6, 6}, {S, -2, 1, 4, 4}, {S, 5, 0, 5, 5}, {S, 5, 7, 5, 5}}},
        StreamCase{"PastTheEndStays", 10, {{S, 20, 0, 20, 20}, {R, 1, 0, 0, 20}}},
        StreamCase{"WordAndTail", 6, {{R, 6, 0, 6, 6}}},
        StreamCase{"ReadFromMiddle", 10, {{S, 3, 0, 3, 3}, {R, 4, 0, 4, 7}, {R, 3, 0, 3, 10}}},
        StreamCase{"LastByteFromEnd", 10, {{S, 0, 2, 9, 9}, {R, 1, 0, 1, 10}}},
        StreamCase{"ZeroCount", 10, {{R, 0, 0, 0, 0}}},
        // Far targets keep their full value: they never wrap back into the buffer.
        StreamCase{"FarSeekDoesNotWrap", 10, {{S, k2To29 + 4, 0, uint64_t(k2To29 + 4), uint64_t(k2To29 + 4)},
                                              {R, 1, 0, 0, uint64_t(k2To29 + 4)}}},
        StreamCase{"BeforeTheStartIsRefused", 10,
                   {{S, 2, 0, 2, 2}, {S, -3, 1, ~uint64_t{0}, ~uint64_t{0}}, {R, 1, 0, 0, ~uint64_t{0}}}},
        StreamCase{"FromEndBeyondSize", 10, {{S, 12, 2, ~uint64_t{2}, ~uint64_t{2}}, {R, 1, 0, 0, ~uint64_t{2}}}}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST(Stream, NewStreamHasNothing) {
    U3DBitStream stream;
    EXPECT_EQ(stream.Size(), 0u);
    EXPECT_EQ(stream.Tell(), 0u);
    EXPECT_EQ(stream.GetName(), nullptr);
    // The value 7 must survive, which shows that a read without a buffer does not touch its
    // destination.
    uint8_t byte = 7;
    EXPECT_EQ(stream.Read(&byte, 0), 0u);
    EXPECT_EQ(stream.Read(&byte, 1), 0u);
    EXPECT_EQ(stream.Write(&byte, 1), 0u);
    EXPECT_EQ(byte, 7);
}

TEST(Stream, TheRuntimeFindsTheTableInTheFirstWord) {
    U3DBitStream stream;
    // Calls through the table take the stream as their first argument, and both routes act on the
    // same object: the buffer set by the method is visible here.
    const RuntimeStreamVtbl* table = StreamTable(&stream);
    uint8_t bytes[4] = {1, 2, 3, 4};
    stream.SetBuffer(bytes, 4);
    EXPECT_EQ(table->Size(&stream), 4u);
    EXPECT_EQ(table->Seek(&stream, 1, 0), 1u);
    uint8_t out[2] = {};
    EXPECT_EQ(table->Read(&stream, out, 2), 2u);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 3);
}

TEST(Stream, WritesAllOrNothingInsideTheBuffer) {
    // The stream is told of 6 bytes; the seventh is a guard that must stay 0xEE.
    uint8_t bytes[7] = {0, 0, 0, 0, 0, 0, 0xEE};
    U3DBitStream stream;
    stream.SetBuffer(bytes, 6);
    const uint8_t data[4] = {1, 2, 3, 4};
    stream.Seek(3, 0);
    // Position 3 plus 4 bytes would end at 7, beyond 6, so nothing is copied and the position
    // stays; 3 bytes end exactly at 6 and fit.
    EXPECT_EQ(stream.Write(data, 4), 0u) << "would pass the end";
    EXPECT_EQ(stream.Tell(), 3u);
    EXPECT_EQ(stream.Write(data, 3), 3u);
    EXPECT_EQ(stream.Tell(), 6u);
    const uint8_t expected[7] = {0, 0, 0, 1, 2, 3, 0xEE};
    EXPECT_EQ(std::memcmp(bytes, expected, 7), 0);
}

// A new stream already holds one reference, hence 2 after the first AddRef. The Release that
// returns 0 frees the object, so it must be on the heap and must not be used afterwards.
TEST(Stream, CountsReferencesAndDestroysItselfAtZero) {
    auto* stream = new U3DBitStream();
    stream->SetName(u"scene.p3d");
    EXPECT_EQ(stream->AddRef(), 2);
    EXPECT_EQ(stream->Release(), 1);
    EXPECT_EQ(stream->Release(), 0);  // the leak checker sees the storage and the name go
}

TEST(Stream, NullNameKeepsTheStoredOne) {
    U3DBitStream stream;
    stream.SetName(u"a");
    stream.SetName(nullptr);
    ASSERT_NE(stream.GetName(), nullptr);
    EXPECT_EQ(std::u16string(stream.GetName()), u"a");
    stream.SetName(u"longer name");
    EXPECT_EQ(std::u16string(stream.GetName()), u"longer name");
}

}  // namespace
