// The common base of every criteria class of the search engine. Criteria objects are values:
// their owner copies them with Assign (or the copy operations built on it) and never shares them.
#pragma once

#include <stdexcept>
#include <string>

namespace ostrel::search {

// Raised by Assign when the source is a criteria object of another class.
class EAssignError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class TCustomCriteria {
 public:
  virtual ~TCustomCriteria() = default;

  // Puts every property back to the value that accepts everything (see each class).
  virtual void Clear() = 0;

  // Copies every property from `source`, which must be of the same class; any other source
  // raises EAssignError ("Cannot assign a <source class> to a <target class>").
  virtual void Assign(const TCustomCriteria& source) = 0;

  // The class name, as the copy error names it ("TFileCriteria", ...).
  virtual const char* ClassName() const = 0;

 protected:
  TCustomCriteria() = default;
  TCustomCriteria(const TCustomCriteria&) = default;
  TCustomCriteria& operator=(const TCustomCriteria&) = default;

  // Raises EAssignError for a source of another class.
  [[noreturn]] void RejectAssign(const TCustomCriteria& source) const {
    throw EAssignError(std::string("Cannot assign a ") + source.ClassName() + " to a " +
                       ClassName());
  }
};

}  // namespace ostrel::search
