// The rows of each band a render hands the host. The user's cancel is asked for between bands, so
// no band may take long, whatever the scene costs to draw; cheap scenes still come in a few
// dozen bands. Each band's rows follow from how long the band before it took.
#pragma once

#include <cstdint>

class BandPlanner {
public:
    // Bands of at most `mostRows` rows (at least one).
    explicit BandPlanner(int32_t mostRows);

    int32_t rows() const { return rows_; }
    // The band of rows() rows took `seconds`, from one cancel test to the next.
    void Took(double seconds);

    // The longest a band should take, and the most rows one holds.
    static constexpr double kTargetSeconds = 0.1;
    static constexpr int32_t kMostRows = 16;

private:
    int32_t most_;
    int32_t rows_ = 1;
};
