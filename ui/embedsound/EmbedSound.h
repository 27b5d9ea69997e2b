// EmbedSound: a control that keeps a whole WAV file among its saved properties and plays it from
// memory through the program's sound player, on the channel of the game's sounds: one such sound
// at a time for the whole program, whichever control started it.
#pragma once

#include "sound/SoundPlayer.h"
#include "ui/embedsound/PropBag.h"

#include <QByteArray>
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace embedsound {

inline constexpr QSize kControlSize{32, 32};
inline constexpr char kFacePicture[] = ":/pictures/embedsound.ico";

// A message box the control wants shown: an empty title means the host's own.
struct ControlMessage {
    QString title;
    QString text; // lines joined with "\r\n"
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class EmbedSound : public QWidget {
    Q_OBJECT

  public:
    // player is the program's sound player unless a test hands in another; it must outlive the
    // control, whose destruction stops the sound. A new control is in run mode, as the running
    // program creates it, and holds the values of a newly placed one.
    explicit EmbedSound(QWidget* parent = nullptr, sound::SoundPlayer* player = nullptr);
    ~EmbedSound() override; // UserControl_Terminate

    // Hands MemWav to the player with the flags of the three settings, after every pending event
    // has been handled. True when the request was handed over, False without a sound (or when the
    // control went away during the wait). Handlers of the program run inside this call.
    bool PlaySound();
    // Stops whatever game sound plays, whichever control started it (speech plays on). Always False.
    bool StopSound();

    // Design mode only: in run mode the read throws ControlError 393, the write 382, and nothing
    // changes. A write embeds the file again every time, showing how it went in a message box.
    QString SndFile() const;
    void setSndFile(const QString& New_SndFile);

    // Each write notifies the host through propertyChanged, even when the value is the same.
    bool LoopSnd() const { return LoopSnd_; }
    void setLoopSnd(bool New_LoopSnd);
    bool SyncSnd() const { return SyncSnd_; }
    void setSyncSnd(bool New_SyncSnd);
    bool StopSnd() const { return StopSnd_; }
    void setStopSnd(bool New_StopSnd);

    // Host side: placing, loading and saving.
    void UserControl_InitProperties();
    void UserControl_ReadProperties(const PropBag& PropBag);
    void UserControl_WriteProperties(PropBag& PropBag) const;

    // True in run mode (the running program), false in design mode. In run mode the control is
    // never shown, whatever its host asks.
    bool userMode() const { return userMode_; }
    void setUserMode(bool runMode);

    // The embedded file plus its trailing 0, or nullopt when there is no array at all.
    const std::optional<QByteArray>& MemWav() const { return MemWav_; }

    // Where the control's message boxes go; without a handler they are real QMessageBoxes.
    using MessageHandler = std::function<void(const ControlMessage&)>;
    void setMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }

    void setVisible(bool visible) override;
    QSize sizeHint() const override { return kControlSize; }

  signals:
    // The host saves the properties again when it hears of a change.
    void propertyChanged(const QString& name);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void UserControl_Resize();
    void UserControl_Terminate();
    void EmbedFile();
    void showMessage(const ControlMessage& message);
    sound::SoundPlayer& player();

    QString SndFile_;
    bool LoopSnd_ = false;
    bool SyncSnd_ = false;
    bool StopSnd_ = true;
    std::optional<QByteArray> MemWav_;

    bool userMode_ = true;
    sound::SoundPlayer* player_;
    MessageHandler messageHandler_;
    QPixmap face_; // loaded at the first design-mode paint
};

} // namespace embedsound
