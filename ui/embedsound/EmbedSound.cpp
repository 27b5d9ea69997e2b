// The sound control: its settings, saved properties, embedding a file and playing it.
#include "ui/embedsound/EmbedSound.h"

#include "sound/SoundFlags.h"
#include "sound/SoundLayer.h"
#include "ui/embedsound/ControlError.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <filesystem>
#include <system_error>

namespace embedsound {

using sound::SND_ASYNC;
using sound::SND_LOOP;
using sound::SND_MEMORY;
using sound::SND_NODEFAULT;
using sound::SND_NOSTOP;

namespace {

inline constexpr char kSndFile[] = "SndFile";
inline constexpr char kLoopSnd[] = "LoopSnd";
inline constexpr char kSyncSnd[] = "SyncSnd";
inline constexpr char kStopSnd[] = "StopSnd";
inline constexpr char kMemWav[] = "MemWav";
// The default of "MemWav": the integer 0, which is no byte array.
const QVariant kNoArray{0};

inline constexpr char kErrorTitle[] = "EmbedSound Error";
inline constexpr char kLineBreak[] = "\r\n";

// The 8-bit form of the empty text, handed over as an image: the player stops what plays and
// finds nothing to play in it.
inline constexpr std::byte kEmptyText[1] = {std::byte{0}};

} // namespace

EmbedSound::EmbedSound(QWidget* parent, sound::SoundPlayer* player) : QWidget(parent), player_(player) {
    setFixedSize(kControlSize);
    setVisible(false);
}

EmbedSound::~EmbedSound() {
    UserControl_Terminate();
}

sound::SoundPlayer& EmbedSound::player() {
    return player_ ? *player_ : sound::SoundLayer::instance();
}

void EmbedSound::UserControl_Terminate() {
    StopSound();
}

bool EmbedSound::PlaySound() {
    std::uint32_t flags = SND_MEMORY | SND_NODEFAULT;
    if (LoopSnd())
        flags |= SND_LOOP;
    if (!StopSnd())
        flags |= SND_NOSTOP;
    if (!SyncSnd())
        flags |= SND_ASYNC;

    // Every pending event runs here, so a handler may change this control or even destroy it
    // (a close of its window): the flags above stand, MemWav is looked at only afterwards.
    const QPointer<EmbedSound> self(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!self)
        return false;

    if (!MemWav_ || MemWav_->isEmpty())
        return false;
    // The player takes what it needs before it returns (or waits for a synchronous sound), so
    // MemWav_ may change as soon as this call is over.
    player().play(sound::Channel::Effects,
                  std::as_bytes(std::span(MemWav_->constData(), static_cast<std::size_t>(MemWav_->size()))),
                  flags);
    return true;
}

bool EmbedSound::StopSound() {
    player().play(sound::Channel::Effects, kEmptyText, SND_MEMORY | SND_NODEFAULT | SND_ASYNC);
    return false;
}

QString EmbedSound::SndFile() const {
    if (userMode_)
        throw ControlError(kErrorReadAtRunTime);
    return SndFile_;
}

void EmbedSound::setSndFile(const QString& New_SndFile) {
    if (userMode_)
        throw ControlError(kErrorSetAtRunTime);
    SndFile_ = New_SndFile;
    emit propertyChanged(QString::fromLatin1(kSndFile));
    EmbedFile();
}

void EmbedSound::setLoopSnd(bool New_LoopSnd) {
    LoopSnd_ = New_LoopSnd;
    emit propertyChanged(QString::fromLatin1(kLoopSnd));
}

void EmbedSound::setSyncSnd(bool New_SyncSnd) {
    SyncSnd_ = New_SyncSnd;
    emit propertyChanged(QString::fromLatin1(kSyncSnd));
}

void EmbedSound::setStopSnd(bool New_StopSnd) {
    StopSnd_ = New_StopSnd;
    emit propertyChanged(QString::fromLatin1(kStopSnd));
}

void EmbedSound::UserControl_InitProperties() {
    SndFile_.clear();
    StopSnd_ = true;
    LoopSnd_ = false;
    SyncSnd_ = false;
}

void EmbedSound::UserControl_ReadProperties(const PropBag& PropBag) {
    SndFile_ = PropBag.ReadProperty(QString::fromLatin1(kSndFile), QString()).toString();
    LoopSnd_ = PropBag.ReadProperty(QString::fromLatin1(kLoopSnd), false).toBool();
    SyncSnd_ = PropBag.ReadProperty(QString::fromLatin1(kSyncSnd), false).toBool();
    StopSnd_ = PropBag.ReadProperty(QString::fromLatin1(kStopSnd), true).toBool();
    // Anything but a byte array (the default 0 included) leaves the control without a sound.
    const QVariant memWav = PropBag.ReadProperty(QString::fromLatin1(kMemWav), kNoArray);
    if (memWav.typeId() == QMetaType::QByteArray)
        MemWav_ = memWav.toByteArray();
    else
        MemWav_.reset();
    if (userMode_ && MemWav_)
        player().prepare(
            std::as_bytes(std::span(MemWav_->constData(), static_cast<std::size_t>(MemWav_->size()))));
}

void EmbedSound::UserControl_WriteProperties(PropBag& PropBag) const {
    PropBag.WriteProperty(QString::fromLatin1(kSndFile), SndFile_, QString());
    PropBag.WriteProperty(QString::fromLatin1(kLoopSnd), LoopSnd_, false);
    PropBag.WriteProperty(QString::fromLatin1(kSyncSnd), SyncSnd_, false);
    PropBag.WriteProperty(QString::fromLatin1(kStopSnd), StopSnd_, true);
    PropBag.WriteProperty(QString::fromLatin1(kMemWav), MemWav_ ? QVariant(*MemWav_) : kNoArray, kNoArray);
}

void EmbedSound::EmbedFile() {
    const auto fail = [this](const QString& description) {
        showMessage({QString::fromLatin1(kErrorTitle),
                     QStringLiteral("An error occured.") + QString::fromLatin1(kLineBreak) + description,
                     QMessageBox::Warning});
    };

    const QString path = SndFile();
    std::error_code error;
    const auto length =
        std::filesystem::file_size(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error) {
        fail(QString::fromLocal8Bit(error.message()));
        return;
    }
    if (length == 0) {
        fail(QString()); // no error behind it, so no description
        return;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(file.errorString());
        return;
    }
    // One element more than the file; the last stays 0. Read into a new array and keep it only
    // once the whole file is in, so that a failed read leaves the sound that was there.
    const qint64 fileLength = file.size();
    QByteArray bytes(fileLength + 1, '\0');
    if (file.read(bytes.data(), fileLength) != fileLength) {
        fail(file.error() != QFileDevice::NoError ? file.errorString()
                                                  : QStringLiteral("Input past end of file"));
        return;
    }
    file.close();
    MemWav_ = std::move(bytes);
    emit propertyChanged(QString::fromLatin1(kMemWav));

    showMessage({QString(),
                 QStringLiteral("File ") + SndFile() + QStringLiteral(" was successfully embed.") +
                     QString::fromLatin1(kLineBreak) + QStringLiteral("File Size : ") +
                     QString::number(length / 1024) + QStringLiteral(" Kb."),
                 QMessageBox::NoIcon});
}

void EmbedSound::showMessage(const ControlMessage& message) {
    if (messageHandler_) {
        messageHandler_(message);
        return;
    }
    const QString title = message.title.isEmpty() ? QGuiApplication::applicationDisplayName() : message.title;
    QString text = message.text;
    text.replace(QString::fromLatin1(kLineBreak), QStringLiteral("\n"));
    QMessageBox box(message.icon, title, text, QMessageBox::Ok, window());
    box.exec();
}

void EmbedSound::setUserMode(bool runMode) {
    userMode_ = runMode;
    if (userMode_)
        setVisible(false);
    update();
}

void EmbedSound::setVisible(bool visible) {
    // The control has no face in the running program: the host's show() leaves it hidden.
    QWidget::setVisible(visible && !userMode_);
}

void EmbedSound::paintEvent(QPaintEvent*) {
    if (userMode_)
        return;
    if (face_.isNull())
        face_.load(QString::fromLatin1(kFacePicture));
    QPainter painter(this);
    painter.drawPixmap(0, 0, face_);
}

void EmbedSound::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (size() != kControlSize)
        UserControl_Resize();
}

void EmbedSound::UserControl_Resize() {
    // Also after a host's setFixedSize or setMinimumSize: the control is 32 x 32 whatever it is asked.
    setFixedSize(kControlSize);
}

} // namespace embedsound
