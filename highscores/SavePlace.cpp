// Following the table's links one at a time, relative to directory descriptors.
#include "highscores/SavePlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace highscores {

namespace {

// A chain longer than this is a loop, as the system itself counts.
inline constexpr int kMostLinks = 40;

struct Split {
    QByteArray directory; // "." when the path names no directory
    QByteArray name;
};

Split split(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArrayLiteral("."), path};
    return {slash == 0 ? QByteArrayLiteral("/") : path.first(slash), path.mid(slash + 1)};
}

QString shownDirectory(const QString& base, const QByteArray& directory) {
    const QString decoded = QFile::decodeName(directory);
    if (directory.startsWith('/'))
        return QDir::cleanPath(decoded);
    return QDir::cleanPath(base + QLatin1Char('/') + decoded);
}

QString joined(const QString& directory, const QByteArray& name) {
    return directory == QLatin1String("/") ? QLatin1Char('/') + QFile::decodeName(name)
                                           : directory + QLatin1Char('/') + QFile::decodeName(name);
}

// What Linux shows as the working directory's link once that directory is removed.
constexpr char kRemoved[] = " (deleted)";

bool trusted(uid_t owner) {
    return owner == ::geteuid() || owner == 0;
}

int openDirectory(int at, const QByteArray& directory) {
    return ::openat(at, directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

QString shownWorkingDirectory() {
    const QString current = QDir::currentPath();
    if (!current.isEmpty())
        return current;
    // getcwd() fails for a removed directory; the process's own link still names it.
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink("/proc/self/cwd", target.data(), size_t(target.size()));
    if (n <= 0 || n >= target.size())
        return QStringLiteral(".");
    target.truncate(n);
    if (target.endsWith(kRemoved))
        target.chop(qsizetype(sizeof kRemoved) - 1);
    return QFile::decodeName(target);
}

std::variant<SavePlace, NoSavePlace> findSavePlace(const QByteArray& path) {
    const Split start = split(path);
    const QString startShown = shownDirectory(shownWorkingDirectory(), start.directory);
    SavePlace own{Descriptor(openDirectory(AT_FDCWD, start.directory)), start.name,
                  joined(startShown, start.name)};
    if (!own.directory.isOpen())
        return NoSavePlace{own.shownPath, errno, {}};

    // Walk the chain with a descriptor of its own, so the table's own place stays at hand.
    Descriptor here(::dup(own.directory.get()));
    QByteArray name = start.name;
    QString shown = startShown;
    bool linked = false;
    bool strangersLink = false;
    struct stat st {};
    for (int hops = 0;; ++hops) {
        if (::fstatat(here.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
            break;
        if (hops == kMostLinks)
            return NoSavePlace{own.shownPath, ELOOP, {}};
        strangersLink = strangersLink || !trusted(st.st_uid);
        QByteArray target(st.st_size > 0 ? st.st_size + 1 : 4096, Qt::Uninitialized);
        const ssize_t n = ::readlinkat(here.get(), name.constData(), target.data(), size_t(target.size()));
        if (n < 0 || n >= target.size())
            return own; // changed meanwhile or unreadable: the name itself is what gets saved
        target.truncate(n);
        const Split next = split(target);
        Descriptor there(openDirectory(here.get(), next.directory));
        if (!there.isOpen())
            return own; // a link that leads nowhere: replaced by the table
        shown = shownDirectory(shown, next.directory);
        here = std::move(there);
        name = next.name;
        linked = true;
    }
    if (!linked || ::fstatat(here.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
        return own;

    if (strangersLink)
        return NoSavePlace{
            own.shownPath, 0,
            QCoreApplication::translate("HighScores",
                                        "a link that another user made; the table is not saved through it")};
    if (st.st_uid != ::geteuid())
        return NoSavePlace{
            own.shownPath, 0,
            QCoreApplication::translate(
                "HighScores", "a link to %1, a file of another user; the table is not saved through it")
                .arg(joined(shown, name))};
    return SavePlace{std::move(here), name, joined(shown, name), true};
}

} // namespace highscores
