// The saved-properties store a host hands to a control when it loads or saves it: named values,
// keys matched without regard to case, a value equal to its default left out.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace embedsound {

class PropBag {
  public:
    // What is stored under name, or defaultValue when nothing is.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
    // Stores value under name; a value equal to defaultValue is not stored (an entry already there
    // is dropped), so a later read with the same default gives the value back all the same.
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {});

    bool contains(const QString& name) const;
    QStringList keys() const; // the names as they were written
    bool isEmpty() const { return entries_.isEmpty(); }

    // A QDataStream of the entries as a QVariantMap.
    QByteArray toBytes() const;
    // An empty store, with *ok false, when bytes are not a store that toBytes wrote.
    static PropBag fromBytes(const QByteArray& bytes, bool* ok = nullptr);

  private:
    QVariantMap::const_iterator find(const QString& name) const;

    QVariantMap entries_;
};

} // namespace embedsound
