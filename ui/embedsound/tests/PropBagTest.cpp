// The saved-properties store: case-blind keys, defaults left out, and its encoding.
#include "ui/embedsound/PropBag.h"

#include <QDataStream>
#include <QIODevice>
#include <QImage>

#include <gtest/gtest.h>

namespace embedsound {
namespace {

// Checks the store by writing values under one spelling and reading them under another, by
// comparing values with their defaults, and by sending whole stores through toBytes and fromBytes.
// The rule behind it is that a read with the same default as the write gives the value back,
// whether or not an entry was kept. Bytes that do not decode as a whole give an empty store, so a
// caller never sees half of one.
TEST(PropBag, KeysAreMatchedWithoutRegardToCase) {
    const struct {
        const char* written;
        const char* read;
    } cases[] = {{"MemWav", "memwav"}, {"MemWav", "MEMWAV"}, {"sndfile", "SndFile"}, {"StopSnd", "sToPsNd"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written + std::string(" read as ") + c.read);
        PropBag bag;
        bag.WriteProperty(QString::fromLatin1(c.written), QStringLiteral("value"), QString());
        EXPECT_TRUE(bag.contains(QString::fromLatin1(c.read)));
        EXPECT_EQ(bag.ReadProperty(QString::fromLatin1(c.read), QStringLiteral("default")).toString(),
                  QStringLiteral("value"));
    }
}

TEST(PropBag, RewritingAKeyInAnotherCaseKeepsOneEntry) {
    PropBag bag;
    bag.WriteProperty(QStringLiteral("SndFile"), QStringLiteral("a.wav"), QString());
    bag.WriteProperty(QStringLiteral("SNDFILE"), QStringLiteral("b.wav"), QString());
    // The later write replaces both the value and the spelling; a second entry would leave it open
    // which one a read finds.
    EXPECT_EQ(bag.keys(), QStringList{QStringLiteral("SNDFILE")});
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("sndfile")).toString(), QStringLiteral("b.wav"));
}

TEST(PropBag, AValueEqualToItsDefaultIsNotStored) {
    // The stored column says whether an entry is kept. True against default False stays, while
    // False against False is left out because the default restores it.
    const struct {
        const char* name;
        QVariant value;
        QVariant defaultValue;
        bool stored;
    } cases[] = {
        {"equal Boolean", false, false, false},
        {"equal text", QStringLiteral("x"), QStringLiteral("x"), false},
        {"empty text, empty default", QString(), QString(), false},
        {"integer 0 against the integer 0", 0, 0, false},
        {"Boolean True against default False", true, false, true},
        {"Boolean False against default True", false, true, true},
        {"other text", QStringLiteral("y"), QStringLiteral("x"), true},
        // A byte array is never the integer 0, even an empty one: "no array" differs from an empty one.
        {"bytes against the integer 0", QByteArray("\0", 1), 0, true},
        {"empty bytes against the integer 0", QByteArray(), 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PropBag bag;
        bag.WriteProperty(QStringLiteral("Key"), c.value, c.defaultValue);
        EXPECT_EQ(bag.contains(QStringLiteral("Key")), c.stored);
        // Holds in both groups: a kept value comes from its entry, a dropped one from the default
        // passed in again.
        EXPECT_EQ(bag.ReadProperty(QStringLiteral("Key"), c.defaultValue), c.value);
    }
}

TEST(PropBag, WritingTheDefaultDropsAValueStoredBefore) {
    PropBag bag;
    bag.WriteProperty(QStringLiteral("LoopSnd"), true, false);
    // Leaving the value out is not enough here: the old True would win over the default on the
    // next read, so the entry has to go, even under another spelling.
    bag.WriteProperty(QStringLiteral("loopsnd"), false, false);
    EXPECT_TRUE(bag.isEmpty());
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("LoopSnd"), false), QVariant(false));
}

TEST(PropBag, AMissingKeyReadsAsTheDefaultGiven) {
    PropBag bag;
    bag.WriteProperty(QStringLiteral("SndFile"), QStringLiteral("a.wav"), QString());
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("StopSnd"), true), QVariant(true));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("MemWav"), 0), QVariant(0));
    // Without a default the result is an invalid variant, which a caller can tell from a stored
    // False or 0.
    EXPECT_FALSE(bag.ReadProperty(QStringLiteral("LoopSnd")).isValid());
}

TEST(PropBag, BytesRoundTripKeepsEveryValueAndItsType) {
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // With the zero appended below, 13 bytes must come back.
    QByteArray wav("RIFF\0\0\0\0WAVE", 12);
    wav.append('\0');
    PropBag bag;
    bag.WriteProperty(QStringLiteral("SndFile"), QStringLiteral("../assets/sounds/skupio.wav"), QString());
    bag.WriteProperty(QStringLiteral("LoopSnd"), true, false);
    bag.WriteProperty(QStringLiteral("MemWav"), wav, 0);

    bool ok = false;
    const PropBag back = PropBag::fromBytes(bag.toBytes(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back.keys(), bag.keys());
    EXPECT_EQ(back.ReadProperty(QStringLiteral("sndfile")).toString(),
              QStringLiteral("../assets/sounds/skupio.wav"));
    EXPECT_EQ(back.ReadProperty(QStringLiteral("LoopSnd")), QVariant(true));
    const QVariant memWav = back.ReadProperty(QStringLiteral("MemWav"), 0);
    // The type is checked as well, because toByteArray would also convert a text and so hide a
    // changed type.
    EXPECT_EQ(memWav.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(memWav.toByteArray(), wav); // embedded 0 bytes and the trailing 0 survive
}

// A well-formed store holding a picture: the toolkit would build it, and such a value aborts a
// program that has no screen.
QByteArray foreignKind() {
    // The map is streamed directly, as WriteProperty plays no part here: the bytes are a valid
    // map, and only the kind of the value is wrong.
    QVariantMap entries;
    entries.insert(QStringLiteral("MemWav"), QImage(2, 2, QImage::Format_RGB32));
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << entries;
    return bytes;
}

// Each case breaks the encoding in its own way. Three bytes off the end cut into the last value,
// four extra bytes follow a complete store, and 7f ff ff ff announces 2147483647 entries with none
// behind it.
TEST(PropBag, BytesThatAreNoStoreGiveAnEmptyStoreAndSayNotOk) {
    PropBag bag;
    bag.WriteProperty(QStringLiteral("SndFile"), QStringLiteral("a.wav"), QString());
    const QByteArray good = bag.toBytes();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut short", good.left(good.size() - 3)},
        {"with bytes after the store", good + QByteArray("junk")},
        {"a count far beyond the data", QByteArray("\x7f\xff\xff\xff", 4)},
        {"a value of a kind no control stores", foreignKind()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as true, so the check below passes only if fromBytes sets it to false itself.
        bool ok = true;
        const PropBag back = PropBag::fromBytes(c.bytes, &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(back.isEmpty());
    }
}

} // namespace
} // namespace embedsound
