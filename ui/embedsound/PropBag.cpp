// The saved-properties store and its encoding.
#include "ui/embedsound/PropBag.h"

#include <QDataStream>
#include <QIODevice>
#include <QMetaType>
#include <QtEndian>

namespace embedsound {

namespace {
// Pinned so that a store saved by one build reads back in another.
inline constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// The kinds of value a control stores: its path, its three settings and its sound. A stream that
// names any other type (a picture, say) would have the toolkit build that object from whatever
// bytes follow, and some of them end the program when built without a screen.
bool isStoredKind(quint32 typeId) {
    return typeId == QMetaType::QString || typeId == QMetaType::Bool || typeId == QMetaType::QByteArray ||
           typeId == QMetaType::Int;
}

// The entries of a QVariantMap as QDataStream writes it, refusing any value of another kind.
QVariantMap readEntries(QDataStream& in) {
    QVariantMap map;
    quint32 count = 0;
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString key;
        in >> key;
        char typeId[4];
        if (in.device()->peek(typeId, sizeof typeId) != sizeof typeId) {
            in.setStatus(QDataStream::ReadPastEnd);
            break;
        }
        if (!isStoredKind(qFromBigEndian<quint32>(typeId))) {
            in.setStatus(QDataStream::ReadCorruptData);
            break;
        }
        QVariant value;
        in >> value;
        map.insert(key, value);
    }
    return map;
}
} // namespace

QVariantMap::const_iterator PropBag::find(const QString& name) const {
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it;
    }
    return entries_.cend();
}

QVariant PropBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    const auto it = find(name);
    return it == entries_.cend() ? defaultValue : it.value();
}

void PropBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
    // One entry per name whatever its case: the new spelling replaces the old one.
    if (const auto it = find(name); it != entries_.cend())
        entries_.remove(it.key());
    if (value != defaultValue)
        entries_.insert(name, value);
}

bool PropBag::contains(const QString& name) const {
    return find(name) != entries_.cend();
}

QStringList PropBag::keys() const {
    return entries_.keys();
}

QByteArray PropBag::toBytes() const {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << entries_;
    return bytes;
}

PropBag PropBag::fromBytes(const QByteArray& bytes, bool* ok) {
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    const QVariantMap map = readEntries(in);
    const bool good = in.status() == QDataStream::Ok && in.atEnd();
    if (ok)
        *ok = good;
    PropBag bag;
    if (!good)
        return bag;
    // Through WriteProperty, so that names differing only in case end up as one entry.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        bag.WriteProperty(it.key(), it.value());
    return bag;
}

} // namespace embedsound
