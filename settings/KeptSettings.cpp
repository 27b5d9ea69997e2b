// Reading and writing the kept choices, and what makes a file at their place not the player's.
#include "settings/KeptSettings.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {
namespace {

// The words of the lists' entries in index order: English, whatever language the game speaks, so
// that a file means the same under every language.
const std::array<QLatin1String, 3> kLevelsWords{QLatin1String("Digits"), QLatin1String("Letters"),
                                                QLatin1String("Mixed")};
const std::array<QLatin1String, 3> kSkillWords{QLatin1String("Easy"), QLatin1String("Medium"),
                                               QLatin1String("Hard")};
constexpr char kLevels[] = "levels";
constexpr char kSkill[] = "skill";
constexpr char kSoundOff[] = "soundOff";
constexpr char kSpeak[] = "speak";

// A parent editing the file by hand may write "hard" or "True".
std::optional<int> indexOf(const QString& word, const std::array<QLatin1String, 3>& words) {
    for (int i = 0; i < static_cast<int>(words.size()); ++i)
        if (word.compare(words[static_cast<std::size_t>(i)], Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

std::optional<bool> truthOf(const QString& word) {
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

QString truthWord(bool on) {
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString userSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Glim/Glim.conf");
}

void reportOnStandardError(const QString& line) {
    std::fprintf(stderr, "glim: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

KeptSettings::KeptSettings(QString path, Report report) : path_(std::move(path)), report_(std::move(report)) {
    read();
    if (problem_)
        report_(QStringLiteral("the settings file %1 %2; the game starts with its default settings and "
                               "leaves the file alone until one is changed")
                    .arg(path_, *problem_));
}

void KeptSettings::read() {
    const QByteArray name = QFile::encodeName(path_);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        if (errno == ENOENT)
            ownFile_ = true; // the first start: the first change makes the file
        else
            problem_ = QStringLiteral("cannot be looked at (%1)").arg(systemReason(errno));
        return;
    }
    if (S_ISDIR(st.st_mode)) {
        problem_ = QStringLiteral("is a folder");
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        problem_ = QStringLiteral("is not a plain file");
        return;
    }
    if (st.st_uid != ::geteuid()) {
        problem_ = QStringLiteral("belongs to another user");
        return;
    }
    // Qt's settings read an unreadable file as an empty one, which would pass for a first start.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem_ = QStringLiteral("cannot be read (%1)").arg(systemReason(errno));
        return;
    }
    ::close(fd);

    const QSettings file(path_, QSettings::IniFormat);
    const QStringList keys = file.allKeys(); // reads the file
    if (file.status() != QSettings::NoError) {
        problem_ = QStringLiteral("is not a settings file");
        return;
    }
    Choices found;
    const auto unknown = [&](const char* key) {
        problem_ = QStringLiteral("holds %1=%2, which the game does not know")
                       .arg(QLatin1String(key), file.value(QLatin1String(key)).toString());
    };
    const auto word = [&](const char* key) { return file.value(QLatin1String(key)).toString(); };
    if (file.contains(QLatin1String(kLevels))) {
        const auto index = indexOf(word(kLevels), kLevelsWords);
        if (!index)
            return unknown(kLevels);
        found.levels = *index;
    }
    if (file.contains(QLatin1String(kSkill))) {
        const auto index = indexOf(word(kSkill), kSkillWords);
        if (!index)
            return unknown(kSkill);
        found.skill = *index;
    }
    if (file.contains(QLatin1String(kSoundOff))) {
        const auto off = truthOf(word(kSoundOff));
        if (!off)
            return unknown(kSoundOff);
        found.soundOff = *off;
    }
    if (file.contains(QLatin1String(kSpeak))) {
        const auto on = truthOf(word(kSpeak));
        if (!on)
            return unknown(kSpeak);
        found.speak = *on;
    }
    choices_ = found;
    ownFile_ = true;
}

void KeptSettings::keepLevels(int index) {
    if (index == choices_.levels || index < 0 || index >= static_cast<int>(kLevelsWords.size()))
        return;
    choices_.levels = index;
    write(kLevels, kLevelsWords[static_cast<std::size_t>(index)]);
}

void KeptSettings::keepSkill(int index) {
    if (index == choices_.skill || index < 0 || index >= static_cast<int>(kSkillWords.size()))
        return;
    choices_.skill = index;
    write(kSkill, kSkillWords[static_cast<std::size_t>(index)]);
}

void KeptSettings::keepSoundOff(bool off) {
    if (off == choices_.soundOff)
        return;
    choices_.soundOff = off;
    write(kSoundOff, truthWord(off));
}

void KeptSettings::keepSpeak(bool on) {
    if (on == choices_.speak)
        return;
    choices_.speak = on;
    write(kSpeak, truthWord(on));
}

// Only the changed key is written: Qt's settings merge it into the file as it is on disk then, so
// a change made meanwhile by another game of the same user stays. A file that was not taken at
// start is not written into: it goes, and the player's own takes its place. A folder never goes.
void KeptSettings::write(const char* key, const QString& word) {
    if (!ownFile_ && QFile::remove(path_))
        ownFile_ = true;
    bool kept = false;
    if (ownFile_) {
        QSettings file(path_, QSettings::IniFormat);
        file.setValue(QLatin1String(key), word);
        file.sync();
        kept = file.status() == QSettings::NoError;
    }
    if (kept || writeFailureReported_)
        return;
    writeFailureReported_ = true;
    report_(
        QStringLiteral("the settings cannot be kept in %1; the change holds for this game only").arg(path_));
}

} // namespace settings
