// The dispatcher's catch-all, in process: a handler that throws.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <new>

#include "shell/dispatch_selector.h"
#include "shell/result_codes.h"
#include "shell/selector_handlers.h"

namespace {

// Runs the dispatcher and the byte estimate in the test's own process. Two entries in a copy of
// the selector table are replaced by throwing handlers, and the dispatcher must turn both throws
// into an error code, stored in the result word and in the globals. Other cases dispatch without
// globals and estimate sizes beyond 32 bits.
void ClearThenRunOutOfMemory(PluginGlobals* globals) {
    globals->params->dataLimit = 0;
    throw std::bad_alloc();
}

void ThrowSomethingElse(PluginGlobals*) { throw 42; }

TEST(DispatchSelector, AHandlerThatThrowsAnswers0x88DC) {
    SelectorTable table = kSelectorTable;
    table[7] = ClearThenRunOutOfMemory;
    table[8] = ThrowSomethingElse;
    FormatParamBlock params{};
    PluginGlobals globals{};
    // A bad_alloc derives from std::exception but a thrown int does not, so selector 8 passes only
    // if the dispatcher catches every type.
    for (int16_t selector : {7, 8}) {
        params.dataLimit = 9;
        int16_t resultWord = 1;
        // The globals start zeroed and handler 7 writes through globals->params, so the dispatcher
        // must store the block's address there before the call.
        DispatchSelectorWith(table, selector, &params, &globals, &resultWord);
        EXPECT_EQ(resultWord, kResultException);
        EXPECT_EQ(globals.result, kResultException);
    }
    // What the handler changed before it threw stays changed.
    EXPECT_EQ(params.dataLimit, 9);
    // The loop ended on selector 8, which leaves dataLimit alone, so handler 7 runs again to show
    // its write surviving.
    params.dataLimit = 9;
    int16_t resultWord = 1;
    DispatchSelectorWith(table, 7, &params, &globals, &resultWord);
    EXPECT_EQ(params.dataLimit, 0);
    // The next call starts from a clean result.
    DispatchSelectorWith(table, 1, &params, &globals, &resultWord);
    EXPECT_EQ(resultWord, kResultOk);
}

TEST(DispatchSelector, WithoutAGlobalBlockOnlyRequestsRunAndTheAnswerIs0) {
    FormatParamBlock params{};
    params.dataLimit = 9;
    for (int16_t selector : {1, 17, 20, -1}) {
        int16_t resultWord = 1;
        DispatchSelector(selector, &params, nullptr, &resultWord);
        EXPECT_EQ(resultWord, 0);
    }
    EXPECT_EQ(params.dataLimit, 9);
}

TEST(EstimateBytes, MultipliesInSixtyFourBitsAndHoldsAtTheLimits) {
    struct Case {
        int16_t height;
        int32_t rowBytes;
        int32_t bytes;
    } cases[] = {
        {1024, 4096, 4194304},
        {30000, 120000, INT32_MAX},  // 3.6e9 would wrap to a negative 32-bit value
        {32767, INT32_MAX, INT32_MAX},
        {0, 120000, 0},
        {-2, 4, -8},
        {-32768, INT32_MAX, INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(EstimateBytes(c.height, c.rowBytes), c.bytes) << c.height << " x " << c.rowBytes;
}

}  // namespace
