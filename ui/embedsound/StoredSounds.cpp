// Reading the two stored sound controls from the binary's resources.
#include "ui/embedsound/StoredSounds.h"

#include <QFile>

namespace embedsound {

QString storedBagPath(int index) {
    return QStringLiteral(":/stored/EmbedSound1_%1.bag").arg(index);
}

PropBag storedBag(int index) {
    QFile file(storedBagPath(index));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return PropBag::fromBytes(file.readAll());
}

} // namespace embedsound
