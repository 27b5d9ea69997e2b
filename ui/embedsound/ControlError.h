// The error a control raises to its caller: a number from the window system's table and a short
// description of it.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace embedsound {

inline constexpr int kErrorReadAtRunTime = 393; // a property that cannot be read while the program runs
inline constexpr int kErrorSetAtRunTime = 382;  // a property that cannot be set while the program runs

class ControlError : public std::exception {
  public:
    // With the standard description of number (empty for a number the table does not hold).
    explicit ControlError(int number);
    ControlError(int number, QString description);

    int number() const noexcept { return number_; }
    QString description() const { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

    static QString standardDescription(int number);

  private:
    int number_;
    QString description_;
    QByteArray what_;
};

} // namespace embedsound
