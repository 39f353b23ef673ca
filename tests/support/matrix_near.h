/*
 * Checks GLM matrices and vectors in tests against an absolute per-element tolerance, reporting
 * through gtest non-fatal failures so the test keeps running.
 */
#pragma once

// Comparing GLM matrices and vectors in tests: element by element within a tolerance, with the
// whole matrix printed when they differ.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace zqx::test {

// GLM indexes a matrix as m[col][row], so swapping the loops here prints each row on its own line,
// as the matrix is written on paper.
inline std::string MatrixText(const glm::mat4& m) {
    std::ostringstream out;
    for (int row = 0; row < 4; ++row) {
        out << "\n  ";
        for (int col = 0; col < 4; ++col) {
            out << m[col][row] << ' ';
        }
    }
    return out.str();
}

inline void ExpectMatrixNear(const glm::mat4& actual, const glm::mat4& expected,
                             float tolerance = 1e-5f) {
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            if (std::abs(actual[col][row] - expected[col][row]) > tolerance) {
                // Stops at the first element out of tolerance, so a wholly different matrix gives
                // one failure with both matrices printed rather than sixteen.
                ADD_FAILURE() << "matrices differ at row " << row << ", column " << col
                              << "\nactual:" << MatrixText(actual)
                              << "\nexpected:" << MatrixText(expected);
                return;
            }
        }
    }
}

inline void ExpectVectorNear(const glm::vec3& actual, const glm::vec3& expected,
                             float tolerance = 1e-5f) {
    // Each component gets its own check, so every component out of tolerance is reported.
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace zqx::test
