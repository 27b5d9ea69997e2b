// Every text a player reads in Glim's windows, each through Qt's translation, one function per
// window. In English (and where no catalogue is loaded) they are the game's own captions, letter
// for letter.
#pragma once

#include <QString>
#include <QStringList>

namespace texts {

struct Form1Captions {
    QString title; // the window's title, which its missing title bar never shows
    QString Command2;
    QString Command3;
    QString Command4;
    QString Frame2;
    QString Frame3;
    QStringList menu1; // Levels, in index order
    QStringList menu2; // Skill, in index order
    QString Label1_1;  // the version
    QString Label4_0;
    QString Label4_1;
    QString Label4_2;     // the credit and the instruction
    QString pauseSign;    // over the playfield while a level is paused
    QString soundOffSign; // on the cyan while the sound is off
    QString voiceOnSign;  // on the cyan while spoken goals are on
};

struct PanelCaptions {
    QString Label1_0;
    QString rank(int k) const; // Label2(k), k = 0..4
    QString Command1;
    QString saveFailedTitle;
    QString saveFailed;
    QString unreadable; // stands in the panel when the saved table exists but cannot be read

  private:
    friend PanelCaptions panelCaptions();
    QString unreadableCaption(); // PanelCaptions::unreadable alone
    QString rankPattern_;
};

// The help over the playfield: a rule beside each kind of falling picture, then every key and
// button with what it does.
struct HelpCaptions {
    static constexpr int kRules = 6;
    static constexpr int kKeys = 11;
    QString title;
    QString rules[kRules]; // the digits, the 0, the letters, the gift, the Moon and saucer, the balls
    QString keysTitle;
    QString keys[kKeys]; // a key or button, as a player names it (a touch, what is kept)
    QString does[kKeys]; // what it does, beside it
    QString pad;         // the gamepad's buttons, in one short paragraph
};

// Read when a window makes its controls: the translators installed then decide the language.
Form1Captions form1Captions();
PanelCaptions panelCaptions();
HelpCaptions helpCaptions();
QString unreadableCaption(); // PanelCaptions::unreadable alone
QString launcherCaption();   // Form2, the caption of the program's one taskbar button

} // namespace texts
