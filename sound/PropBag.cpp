// The saved-properties store and its encoding.
#include "sound/PropBag.h"

#include <QDataStream>
#include <QIODevice>

namespace sound {

namespace {
// Pinned so that a store saved by one build reads back in another.
inline constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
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
    QVariantMap map;
    in >> map;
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

} // namespace sound
