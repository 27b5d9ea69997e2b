// The kept choices against what may stand at their place (nothing, a good file, a broken one, a
// folder, a file the player cannot read, another user's), what a change writes there, and where
// the place is.
#include "settings/KeptSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace settings {

void PrintTo(const Choices& c, std::ostream* os) {
    *os << "{levels " << c.levels << ", skill " << c.skill << ", soundOff " << c.soundOff << ", speak "
        << c.speak << '}';
}

namespace {

using ::testing::HasSubstr;

// Runs body on a thread of its own that reads files as their permission bits say, root included:
// the thread drops the effective capabilities that let root read past them (Linux keeps them per
// thread, so the rest of the program keeps its own). False when they could not be dropped.
bool withoutReadingPastPermissions(const std::function<void()>& body) {
    bool dropped = false;
    std::thread thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
        if (::syscall(SYS_capget, &header, data) != 0)
            return;
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            data[capability / 32].effective &= ~(1u << (capability % 32));
        if (::syscall(SYS_capset, &header, data) != 0)
            return;
        dropped = true;
        body();
    });
    thread.join();
    return dropped;
}

std::optional<QByteArray> bytesAt(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

enum class Place {
    Nothing,
    File,         // a file of the player's with these bytes
    Folder,       // a folder where the file belongs
    Unreadable,   // the player's file with these bytes and no permission to read it
    AnotherUsers, // a file with these bytes that belongs to another user (readable by all)
    FolderIsAFile // "Glim", which holds the file, is a file itself
};

struct FileCase {
    const char* name;
    Place place;
    QByteArray bytes;
    Choices read;                       // what the start takes
    const char* reported;               // part of the one line about the file at start; nullptr for none
    std::optional<Choices> afterChange; // read back after Levels changed to Digits; none: not kept
    const char* keptBesides = nullptr;  // a line the change leaves in the file
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

const Choices kFirstStart{};
const Choices kDigitsOnly{kDigits, kMedium, false, false};

const FileCase kFiles[] = {
    {"NoFile", Place::Nothing, {}, kFirstStart, nullptr, kDigitsOnly},
    {"AllFourChoices",
     Place::File,
     "[General]\nlevels=Letters\nskill=Easy\nsoundOff=true\nspeak=true\n",
     {kLetters, kEasy, true, true},
     nullptr,
     Choices{kDigits, kEasy, true, true}},
    {"SomeChoicesAndAKeyOfALaterGame",
     Place::File,
     "[General]\nskill=Hard\nvoice=robot\n",
     {kMixed, kHard, false, false},
     nullptr,
     Choices{kDigits, kHard, false, false},
     "voice=robot"},
    {"WordsInAnyCase",
     Place::File,
     "[General]\nlevels=letters\nskill=HARD\nsoundOff=True\nspeak=FALSE\n",
     {kLetters, kHard, true, false},
     nullptr,
     Choices{kDigits, kHard, true, false}},
    {"EmptyFile", Place::File, "", kFirstStart, nullptr, kDigitsOnly},
    {"BrokenSection", Place::File, "[General\nlevels=Letters\n", kFirstStart, "is not a settings file",
     kDigitsOnly},
    {"NoEqualsSign", Place::File, "[General]\nlevels Letters\n", kFirstStart, "is not a settings file",
     kDigitsOnly},
    {"NotText", Place::File, QByteArray("\x00\x01\x02\xff\xfe\n\x7f", 7), kFirstStart,
     "is not a settings file", kDigitsOnly},
    {"UnknownLevels", Place::File, "[General]\nlevels=Banana\nskill=Hard\n", kFirstStart,
     "holds levels=Banana, which the game does not know", kDigitsOnly},
    {"SkillAsANumber", Place::File, "[General]\nskill=2\n", kFirstStart, "holds skill=2", kDigitsOnly},
    {"SoundOffNeitherTrueNorFalse", Place::File, "[General]\nsoundOff=maybe\n", kFirstStart,
     "holds soundOff=maybe", kDigitsOnly},
    {"SpeakNeitherTrueNorFalse", Place::File, "[General]\nspeak=1\n", kFirstStart, "holds speak=1",
     kDigitsOnly},
    {"Folder", Place::Folder, {}, kFirstStart, "is a folder", std::nullopt},
    {"Unreadable", Place::Unreadable, "[General]\nskill=Hard\n", kFirstStart,
     "cannot be read (Permission denied)", kDigitsOnly},
    {"AnotherUsers", Place::AnotherUsers, "[General]\nskill=Hard\n", kFirstStart, "belongs to another user",
     kDigitsOnly},
    {"FolderOfTheFileIsAFile",
     Place::FolderIsAFile,
     {},
     kFirstStart,
     "cannot be looked at (Not a directory)",
     std::nullopt},
};

class KeptFile : public ::testing::TestWithParam<FileCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("config")));
    }
    QString folder() const { return dir_.filePath(QStringLiteral("config/Glim")); }
    QString path() const { return folder() + QStringLiteral("/Glim.conf"); }
    Report recorder() {
        return [this](const QString& line) { lines_.push_back(line.toStdString()); };
    }

    void plant(const FileCase& c) {
        const QByteArray name = QFile::encodeName(path());
        switch (c.place) {
        case Place::Nothing:
            return;
        case Place::Folder:
            ASSERT_TRUE(QDir().mkpath(path()));
            return;
        case Place::FolderIsAFile: {
            QFile file(folder());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            return;
        }
        case Place::File:
        case Place::Unreadable:
        case Place::AnotherUsers:
            break;
        }
        ASSERT_TRUE(QDir().mkpath(folder()));
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        file.close();
        if (c.place == Place::Unreadable)
            ASSERT_EQ(::chmod(name.constData(), 0), 0);
        if (c.place == Place::AnotherUsers) {
            if (::geteuid() != 0)
                GTEST_SKIP() << "a file of another user is made by root only";
            ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0); // nobody's
        }
    }

    QTemporaryDir dir_;
    std::vector<std::string> lines_;
};

TEST_P(KeptFile, StartTakesWhatTheFileSaysAndAChangeIsKeptInAFileOfThePlayers) {
    const FileCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(plant(c));
    if (IsSkipped())
        return;
    const std::optional<QByteArray> before = bytesAt(path());

    std::optional<KeptSettings> kept;
    ASSERT_TRUE(withoutReadingPastPermissions([&] { kept.emplace(path(), recorder()); }))
        << "the reading thread could not drop root's right to read every file";
    EXPECT_EQ(kept->choices(), c.read);
    if (c.reported) {
        ASSERT_EQ(lines_.size(), 1u) << "one line about the file at start";
        EXPECT_THAT(lines_[0], HasSubstr(c.reported));
        EXPECT_THAT(lines_[0], HasSubstr(path().toStdString()));
        EXPECT_TRUE(kept->problem().has_value());
    } else {
        EXPECT_THAT(lines_, ::testing::IsEmpty());
        EXPECT_FALSE(kept->problem().has_value());
    }
    EXPECT_EQ(bytesAt(path()), before) << "the start wrote to the file";
    EXPECT_EQ(QFileInfo(path()).isDir(), c.place == Place::Folder);

    kept->keepLevels(kDigits);
    EXPECT_EQ(kept->choices().levels, kDigits) << "a change holds for this start, kept or not";
    if (!c.afterChange) {
        ASSERT_EQ(lines_.size(), 2u) << "one line when a change cannot be kept";
        EXPECT_THAT(lines_[1], HasSubstr("cannot be kept in " + path().toStdString()));
        kept->keepSkill(kHard);
        EXPECT_EQ(lines_.size(), 2u) << "a start reports its first failed change only";
        EXPECT_EQ(kept->choices().skill, kHard);
        EXPECT_EQ(QFileInfo(path()).isDir(), c.place == Place::Folder) << "a folder never goes";
        return;
    }
    EXPECT_EQ(lines_.size(), c.reported ? 1u : 0u) << "the change was not written";
    const QFileInfo written(path());
    EXPECT_EQ(written.ownerId(), ::geteuid()) << "the kept file is the player's own";
    std::vector<std::string> again;
    const KeptSettings next(path(), [&](const QString& line) { again.push_back(line.toStdString()); });
    EXPECT_THAT(again, ::testing::IsEmpty()) << "the next start finds a good file";
    EXPECT_EQ(next.choices(), *c.afterChange);
    const QByteArray text = bytesAt(path()).value_or(QByteArray());
    EXPECT_THAT(text.toStdString(), HasSubstr("levels=Digits"));
    if (c.keptBesides)
        EXPECT_THAT(text.toStdString(), HasSubstr(c.keptBesides));
}

INSTANTIATE_TEST_SUITE_P(Places, KeptFile, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Each choice's words, written and read back in turn; a choice set again to what is kept writes
// nothing, so a start that only confirms the first start's choices leaves no file.
TEST(KeptChoices, EveryWordIsReadBackAndAnUnchangedChoiceWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Glim/Glim.conf"));
    std::vector<QString> lines;
    const Report record = [&](const QString& line) { lines.push_back(line); };
    KeptSettings kept(path, record);
    kept.keepLevels(kMixed);
    kept.keepSkill(kMedium);
    kept.keepSoundOff(false);
    kept.keepSpeak(false);
    EXPECT_FALSE(QFileInfo::exists(path)) << "the first start's choices wrote a file";

    const Choices turns[] = {
        {kDigits, kEasy, true, true},
        {kLetters, kHard, false, true},
        {kMixed, kMedium, true, false},
        {kLetters, kEasy, false, false},
    };
    for (const Choices& turn : turns) {
        kept.keepLevels(turn.levels);
        kept.keepSkill(turn.skill);
        kept.keepSoundOff(turn.soundOff);
        kept.keepSpeak(turn.speak);
        EXPECT_EQ(KeptSettings(path, record).choices(), turn);
    }
    EXPECT_THAT(lines, ::testing::IsEmpty());
}

// Indices the lists do not have are no choice to keep.
TEST(KeptChoices, AnIndexOutsideTheListsIsNotKept) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Glim/Glim.conf"));
    KeptSettings kept(path, [](const QString&) {});
    for (const int index : {-1, 3}) {
        kept.keepLevels(index);
        kept.keepSkill(index);
    }
    EXPECT_EQ(kept.choices(), Choices{});
    EXPECT_FALSE(QFileInfo::exists(path));
}

struct PlaceCase {
    const char* configHome; // XDG_CONFIG_HOME, or nullptr for none
    const char* home;
    const char* expected;
};

class UserSettingsPath : public ::testing::TestWithParam<PlaceCase> {
  protected:
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"})
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
            else
                saved_.emplace_back(name, std::nullopt);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_P(UserSettingsPath, IsGlimsFileInTheUsersConfigurationFolder) {
    const PlaceCase& c = GetParam();
    if (c.configHome)
        ::setenv("XDG_CONFIG_HOME", c.configHome, 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(userSettingsPath().toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, UserSettingsPath,
    ::testing::Values(PlaceCase{nullptr, "/home/ana", "/home/ana/.config/Glim/Glim.conf"},
                      PlaceCase{"/srv/ana/conf", "/home/ana", "/srv/ana/conf/Glim/Glim.conf"}));

} // namespace
} // namespace settings
