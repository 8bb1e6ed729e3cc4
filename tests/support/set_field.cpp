/*
 * Records a non-fatal failure, so the test runs on afterwards.
 */
#include "support/set_field.h"

#include <gtest/gtest.h>

namespace tr::test {

void no_such_field(std::string_view name) {
  ADD_FAILURE() << "no field \"" << std::string(name) << "\" of that type";
}

}  // namespace tr::test
