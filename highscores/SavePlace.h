// Where a save of the table goes: the directory that holds the file to replace and the file's name
// in it, found from the table's path byte by byte, so a folder whose name is no valid UTF-8 or a
// path longer than the system takes in one piece is handled like any other.
#pragma once

#include "highscores/Descriptor.h"

#include <QByteArray>
#include <QString>

#include <variant>

namespace highscores {

struct SavePlace {
    Descriptor directory; // read-only descriptor of the directory: the *at calls and its lock
    QByteArray name;      // the file's name in that directory
    QString shownPath;    // for messages only: the absolute path, decoded as well as it goes
    bool throughLink = false;
};

// Why there is no place to save to; error is an errno value, or 0 when why says it all.
struct NoSavePlace {
    QString shownPath;
    int error = 0;
    QString why;
};

// The working directory, for messages: the folder the table's name is meant in. When that folder
// has been removed while the game runs the system gives no path for it any more, and this is the
// path it had.
QString shownWorkingDirectory();

// A link is followed only where the player could have made it: every link on the way belongs to
// the player or to root, and it ends at a regular file of the player's. A link that ends at no
// regular file (dangling, or at a device) is replaced by the save itself, whoever made it; a
// link to a regular file that fails the test is refused, and its file is never touched.
std::variant<SavePlace, NoSavePlace> findSavePlace(const QByteArray& path);

} // namespace highscores
