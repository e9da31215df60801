// The rows of each band, from how long the bands before took: durations are given, not measured.
#include <gtest/gtest.h>

#include <vector>

#include "shell/preview_bands.h"

namespace {

struct PlanCase {
    const char* name;
    int32_t mostRows;
    std::vector<double> seconds;  // what each band took
    std::vector<int32_t> rows;    // the rows of each band, one more than the durations
};

TEST(BandPlanner, RowsFollowThePaceOfTheBandBefore) {
    const double t = BandPlanner::kTargetSeconds;
    const PlanCase cases[] = {
        {"quick bands double up to the most", 1024, {0, 0, 0, 0, 0, 0}, {1, 2, 4, 8, 16, 16, 16}},
        {"the most is the buffer's when smaller", 3, {0, 0, 0}, {1, 2, 3, 3}},
        {"no buffer row is still one row", 0, {0}, {1, 1}},
        {"a slow band shrinks the next to the pace", 1024, {0, 0, 0, 0, t * 4}, {1, 2, 4, 8, 16, 4}},
        {"at least one row, however slow", 1024, {0, 0, 60}, {1, 2, 4, 1}},
        {"near the target the rows stay", 1024, {0, 0, t * 0.75, t * 0.75}, {1, 2, 4, 4, 4}},
        {"slow then quick grows again", 1024, {t * 10, 0, 0}, {1, 1, 2, 4}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        BandPlanner planner(c.mostRows);
        std::vector<int32_t> rows{planner.rows()};
        for (double seconds : c.seconds) {
            planner.Took(seconds);
            rows.push_back(planner.rows());
        }
        EXPECT_EQ(rows, c.rows);
    }
}

}  // namespace
