// Names for the cases of a parameterised test, taken from each case record's
// name field: the test's name keeps letters and digits and turns the rest into
// '_', and a failure prints the case by its name rather than by its bytes.
#pragma once

#include <cctype>
#include <ostream>
#include <string>

struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string name = info.param.name;
    for (char& ch : name) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
  }
};

// Printing a case record shows its name: declare next to the record with
//   inline void PrintTo(const Record& c, std::ostream* out) { PrintCaseName(c, out); }
template <class Case>
void PrintCaseName(const Case& c, std::ostream* out) {
  *out << c.name;
}
