// Control errors and the standard descriptions of their numbers.
#include "ui/embedsound/ControlError.h"

#include <utility>

namespace embedsound {

QString ControlError::standardDescription(int number) {
    switch (number) {
    case kErrorReadAtRunTime:
        return QStringLiteral("Property cannot be read at run time");
    case kErrorSetAtRunTime:
        return QStringLiteral("Property cannot be set at run time");
    default:
        // Any other number gets an empty text, so what() then ends after the colon, as in "Error
        // 5: ".
        return {};
    }
}

ControlError::ControlError(int number) : ControlError(number, standardDescription(number)) {}

// what_ is built from description_, since the parameter is already moved from, so description_
// must stay declared before what_; 382 alone gives "Error 382: Property cannot be set at run
// time".
ControlError::ControlError(int number, QString description)
    : number_(number), description_(std::move(description)),
      what_(QStringLiteral("Error %1: %2").arg(number_).arg(description_).toUtf8()) {}

} // namespace embedsound
