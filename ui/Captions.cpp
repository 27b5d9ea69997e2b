// The translatable texts of Form1, its high-score panel and Form2. A translator sees the comments
// written with //: beside each text.
#include "ui/Captions.h"

#include <QCoreApplication>

namespace ui {

Form1Captions form1Captions() {
    Form1Captions c;
    //: the game's name
    c.title = QCoreApplication::translate("Form1", "Glim");
    //: button that starts the next level; at most 113 pixels wide
    c.Command2 = QCoreApplication::translate("Form1", "Continue");
    //: button; at most 113 pixels wide
    c.Command3 = QCoreApplication::translate("Form1", "New Game");
    //: button that ends the program; at most 113 pixels wide
    c.Command4 = QCoreApplication::translate("Form1", "Exit");
    //: title of the frame around the list of what the levels are made of
    c.Frame2 = QCoreApplication::translate("Form1", "Levels");
    //: title of the frame around the list of how many objects fall at once
    c.Frame3 = QCoreApplication::translate("Form1", "Skill");
    //: levels of digits: catch digits for an exact sum
    c.menu1 << QCoreApplication::translate("Form1", "Digits");
    //: levels of letters: catch letters in the order of a word
    c.menu1 << QCoreApplication::translate("Form1", "Letters");
    //: digits and letters take turns from level to level
    c.menu1 << QCoreApplication::translate("Form1", "Mixed");
    //: six objects of each kind fall at once
    c.menu2 << QCoreApplication::translate("Form1", "Easy");
    //: eight objects of each kind fall at once
    c.menu2 << QCoreApplication::translate("Form1", "Medium");
    //: ten objects of each kind fall at once
    c.menu2 << QCoreApplication::translate("Form1", "Hard");
    //: the game's version, shown under its logo
    c.Label1_1 = QCoreApplication::translate("Form1", "v7.11");
    //: stands before the score; at most 41 pixels wide
    c.Label4_0 = QCoreApplication::translate("Form1", "Score:");
    //: stands before what is still to catch (a number or a word); at most 57 pixels wide
    c.Label4_1 = QCoreApplication::translate("Form1", "Remains:");
    //: the line at the bottom of the window
    c.Label4_2 = QCoreApplication::translate(
        "Form1", "Glim 7.11, a game for young learners.   Use arrow keys to move the ship.");
    //: sign over the playfield while the game is paused; P is the key; at most 290 pixels wide
    c.pauseSign = QCoreApplication::translate("Form1", "Paused. Press P to go on.");
    //: small sign while the sound is off (M turns it on again); at most 89 pixels wide
    c.soundOffSign = QCoreApplication::translate("Form1", "Sound off");
    return c;
}

QString PanelCaptions::rank(int k) const {
    return rankPattern_.arg(k + 1);
}

PanelCaptions panelCaptions() {
    PanelCaptions c;
    //: title of the table of the five best scores
    c.Label1_0 = QCoreApplication::translate("HighScorePanel", "TOP OF FIVE");
    //: a rank in the table, %1 is 1 to 5; the two blanks line it up
    c.rankPattern_ = QCoreApplication::translate("HighScorePanel", "  %1.");
    //: button that saves the table with the name just typed
    c.Command1 = QCoreApplication::translate("HighScorePanel", "OK");
    //: title of the message that the table could not be saved
    c.saveFailedTitle = QCoreApplication::translate("HighScorePanel", "Glim");
    //: the reason, from the system, follows below this line
    c.saveFailed = QCoreApplication::translate("HighScorePanel", "The high scores could not be saved.");
    c.unreadable = unreadableCaption();
    return c;
}

QString unreadableCaption() {
    //: stands in the table when the file of the high scores is there but cannot be read; at most
    //: 385 pixels wide
    return QCoreApplication::translate("HighScorePanel", "The saved table cannot be read.");
}

QString launcherCaption() {
    //: the game's name, on its taskbar button
    return QCoreApplication::translate("Form2", "Glim");
}

} // namespace ui
