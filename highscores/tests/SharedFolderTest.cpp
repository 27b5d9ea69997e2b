// The table in a folder that two users of the machine share (a family folder that the group can
// write, or a sticky folder like /tmp): a link the other user planted is never written through, a
// table that cannot be read is never written over, and the other user's leftovers do not block the
// save. Two users are made for the test, so it runs as root only.
#include "ChildProcess.h"
#include "FakePanel.h"
#include "tests/support/TableFolder.h"

#include "highscores/HighScores.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace highscores::testing {
namespace {

using namespace std::chrono_literals;

const QByteArray kTable("Ann\r\n 500\r\nBob\r\n 400\r\nCid\r\n 300\r\nDan\r\n 200\r\nEve\r\n 100\r\n");
const QByteArray kNotes("my own notes, not a table\n");

struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
};

// The player, the other user and the group they share, made once for all cases and removed when the
// test program ends.
class Users {
  public:
    static Users& get() {
        static Users users;
        return users;
    }
    Users(const Users&) = delete;
    Users& operator=(const Users&) = delete;
    bool made() const { return made_; }
    const QString& whyNot() const { return whyNot_; }
    Account player, stranger;

  private:
    Users() {
        if (::geteuid() != 0) {
            whyNot_ = QStringLiteral("needs root to make two users for the test");
            return;
        }
        const QByteArray tag = QByteArray::number(::getpid());
        group_ = "glimshare" + tag;
        names_ = {"glimplayer" + tag, "glimother" + tag};
        if (!run("groupadd " + group_) ||
            !run("useradd -M -N -g " + group_ + " -s /usr/sbin/nologin " + names_[0]) ||
            !run("useradd -M -N -g " + group_ + " -s /usr/sbin/nologin " + names_[1])) {
            whyNot_ = QStringLiteral("useradd or groupadd failed");
            return;
        }
        const std::optional<Account> p = account(names_[0]);
        const std::optional<Account> s = account(names_[1]);
        if (!p || !s) {
            whyNot_ = QStringLiteral("the users made are not found");
            return;
        }
        player = *p;
        stranger = *s;
        made_ = true;
    }
    static std::optional<Account> account(const QByteArray& name) {
        const passwd* entry = ::getpwnam(name.constData()); // a static record: copied at once
        if (!entry)
            return std::nullopt;
        return Account{entry->pw_uid, entry->pw_gid};
    }
    ~Users() {
        for (const QByteArray& name : names_)
            run("userdel " + name);
        run("groupdel " + group_);
    }
    static bool run(const QByteArray& command) {
        return std::system((command + " >/dev/null 2>&1").constData()) == 0;
    }

    bool made_ = false;
    QString whyNot_;
    QByteArray group_;
    std::vector<QByteArray> names_;
};

// Takes on the account for the rest of the (child) process.
void become(const Account& who) {
    if (::setgroups(1, &who.gid) != 0 || ::setresgid(who.gid, who.gid, who.gid) != 0 ||
        ::setresuid(who.uid, who.uid, who.uid) != 0)
        ::_exit(7);
}

// Runs body as that account in a process of its own; its report, or "died".
QByteArray as(const Account& who, const std::function<QByteArray()>& body) {
    ChildProcess child([&] {
        become(who);
        return body();
    });
    return child.wait(20s).value_or("died");
}

void write(const QString& path, const QByteArray& bytes, mode_t mode) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ::_exit(8);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

void link(const QString& target, const QString& name) {
    if (!QFile::link(target, name))
        ::_exit(9);
}

// What a lost game with OK told the player: "shown unreadable|failures|first reason".
QByteArray loseAndPressOk(const QString& folder) {
    if (!QDir::setCurrent(folder))
        return "no folder";
    FakePanel panel;
    std::int16_t FileNo = 0;
    ShowHighScores(panel, 125, FileNo);
    panel.type(QStringLiteral("Pia"));
    Command1_Click(panel, FileNo, [] {});
    return QByteArray(panel.unreadableShown ? "unreadable" : "readable") + '|' +
           QByteArray::number(panel.failuresTold.size()) + '|' +
           (panel.failuresTold.empty() ? QByteArray() : panel.failuresTold[0].toUtf8());
}

enum class Folder { GroupWritable, Sticky };

struct Planted {
    const char* label;
    Folder folder;
    // Runs as root with the folder's paths: sets the scene, each file as the user it belongs to.
    std::function<void(const QString& shared, const QString& home, const Account& player,
                       const Account& stranger)>
        plant;
    const char* victim; // the file that must keep its bytes, relative to the base folder
    QByteArray victimBytes;
    const char* told; // what the one failure says after the table's path (%1: the folder); empty: saved
    bool unreadableShown;
};

void PrintTo(const Planted& c, std::ostream* os) {
    *os << c.label;
}

class SharedFolder : public test_support::TableFolderTest, public ::testing::WithParamInterface<Planted> {};

// As another account: a file or a link of its own in the folder.
void asUser(const Account& who, const std::function<void()>& make) {
    const QByteArray done = as(who, [&] {
        make();
        return QByteArrayLiteral("done");
    });
    ASSERT_EQ(done, "done");
}

TEST_P(SharedFolder, NothingOfThePlayersIsWrittenThroughAndTheFailureIsTold) {
    const Planted& c = GetParam();
    const Users& users = Users::get();
    if (!users.made())
        GTEST_SKIP() << users.whyNot().toStdString();
    // The base folder is root's, open to both; the player's home is the player's alone.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0755), 0);
    const QString shared = path() + QStringLiteral("/shared");
    const QString home = path() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkdir(shared) && QDir().mkdir(home));
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), users.player.uid, users.player.gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0755), 0);
    if (c.folder == Folder::GroupWritable) {
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 0, users.player.gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02770), 0);
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    }
    c.plant(shared, home, users.player, users.stranger);

    const QString victim = path() + QLatin1Char('/') + QLatin1String(c.victim);
    const QByteArray result = as(users.player, [&] { return loseAndPressOk(shared); });
    const QList<QByteArray> parts = result.split('|');
    ASSERT_EQ(parts.size(), 3) << result.toStdString();
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), c.victimBytes) << "the file keeps its bytes";
    EXPECT_EQ(parts[0] == "unreadable", c.unreadableShown);
    const QString reason = QString::fromUtf8(parts[2]);
    if (*c.told) {
        EXPECT_EQ(parts[1], "1");
        EXPECT_EQ(reason, shared + QStringLiteral("/Glim.nrz: ") + QString::fromLatin1(c.told).arg(shared));
    } else {
        EXPECT_EQ(parts[1], "0") << reason.toStdString();
    }
}

const auto kStrangersLinkToTheNotes = [](const QString& shared, const QString& home, const Account& player,
                                         const Account& stranger) {
    asUser(player, [&] { write(home + "/notes.txt", kNotes, 0644); });
    asUser(stranger, [&] { link(home + "/notes.txt", shared + "/Glim.nrz"); });
};
const auto kPlayersLinkToAStrangersFile = [](const QString& shared, const QString&, const Account& player,
                                             const Account& stranger) {
    asUser(stranger, [&] { write(shared + "/theirs.txt", kNotes, 0666); });
    asUser(player, [&] { link(shared + "/theirs.txt", shared + "/Glim.nrz"); });
};
const auto kPlayersLinkToTheirOwnTable = [](const QString& shared, const QString& home, const Account& player,
                                            const Account&) {
    asUser(player, [&] {
        write(home + "/table.nrz", kTable, 0644);
        link(home + "/table.nrz", shared + "/Glim.nrz");
    });
};
const auto kStrangersPrivateTable = [](const QString& shared, const QString&, const Account&,
                                       const Account& stranger) {
    asUser(stranger, [&] { write(shared + "/Glim.nrz", kTable, 0600); });
};
const auto kPlayersTableWithNoRights = [](const QString& shared, const QString&, const Account& player,
                                          const Account&) {
    asUser(player, [&] { write(shared + "/Glim.nrz", kTable, 0000); });
};
const auto kStrangersLeftover = [](const QString& shared, const QString&, const Account&,
                                   const Account& stranger) {
    asUser(stranger, [&] { write(shared + "/Glim.nrz.tmp", kNotes, 0600); });
};

const char kStrangersLink[] = "a link that another user made; the table is not saved through it";
const char kNotRead[] = "Permission denied; a table that cannot be read is not written over";

std::vector<Planted> cases() {
    std::vector<Planted> all;
    for (Folder folder : {Folder::GroupWritable, Folder::Sticky}) {
        const bool group = folder == Folder::GroupWritable;
        all.push_back({group ? "GroupFolderStrangersLinkToTheNotes" : "StickyFolderStrangersLinkToTheNotes",
                       folder, kStrangersLinkToTheNotes, "home/notes.txt", kNotes, kStrangersLink, false});
        all.push_back({group ? "GroupFolderStrangersPrivateTable" : "StickyFolderStrangersPrivateTable",
                       folder, kStrangersPrivateTable, "shared/Glim.nrz", kTable, kNotRead, true});
        all.push_back({group ? "GroupFolderTableWithNoRights" : "StickyFolderTableWithNoRights", folder,
                       kPlayersTableWithNoRights, "shared/Glim.nrz", kTable, kNotRead, true});
        all.push_back(
            {group ? "GroupFolderStrangersLeftoverTemporary" : "StickyFolderStrangersLeftoverTemporary",
             folder, kStrangersLeftover, "shared/Glim.nrz.tmp", kNotes, "", false});
    }
    all.push_back({"PlayersLinkToAStrangersFile", Folder::Sticky, kPlayersLinkToAStrangersFile,
                   "shared/theirs.txt", kNotes,
                   "a link to %1/theirs.txt, a file of another user; the table is not saved through it",
                   false});
    all.push_back({"PlayersLinkToTheirOwnTableIsFollowed", Folder::Sticky, kPlayersLinkToTheirOwnTable,
                   "home/table.nrz",
                   "Ann\r\n 500\r\nBob\r\n 400\r\nCid\r\n 300\r\nDan\r\n 200\r\nPia\r\n 125\r\n", "", false});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Planted, SharedFolder, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace highscores::testing
