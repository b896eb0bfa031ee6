// A differential test's tally: the first ten differences are reported as
// failures, each as the caller describes it, and the total once at the end.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <utility>

namespace plotnik {

class DifferenceCount {
  public:
    explicit DifferenceCount(std::string what) : what_(std::move(what)) {}

    // One comparison; describe() (any text streamable) is asked for only
    // when the difference is reported.
    template <class Describe> void Check(bool same, Describe describe) {
        if (!same && ++differences_ <= kReported) ADD_FAILURE() << what_ << ": " << describe();
    }

    // Prints the tally after what was compared ("1000000 pairs") and wants
    // no difference.
    void Finish(const std::string& compared) const {
        std::cout << what_ << ": " << compared << ", " << differences_ << " differences\n";
        EXPECT_EQ(differences_, 0) << what_;
    }

  private:
    static constexpr long kReported = 10;
    std::string what_;
    long differences_ = 0;
};

} // namespace plotnik
