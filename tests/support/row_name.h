#pragma once

#include <string>

namespace testing_support {

// A test row name made from text such as a file name: letters and digits
// kept, anything else '_', as GoogleTest allows in a name.
std::string RowName(std::string text);

}  // namespace testing_support
