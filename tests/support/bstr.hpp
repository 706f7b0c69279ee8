// SPDX-License-Identifier: Apache-2.0
// Reading a BSTR the library returned, for the tests of the exports.
#ifndef KAVREL_TESTS_SUPPORT_BSTR_HPP
#define KAVREL_TESTS_SUPPORT_BSTR_HPP

#include <string>

#include "kavrel/kavrel.h"

namespace kavrel::testing {

// The bytes of a BSTR (its byte length of them); "" for a null one.
inline std::string BstrBytes(BSTR s) {
  return s == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(s), SysStringByteLen(s));
}

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_SUPPORT_BSTR_HPP
