// The translatable texts of Form1, its high-score panel and Form2. A translator sees the comments
// written with //: beside each text.
#include "texts/Captions.h"

#include <QCoreApplication>

namespace texts {

Form1Captions form1Captions() {
    // The project's version (CMakeLists.txt), so that no catalogue holds a number of its own.
    const QString version = QStringLiteral(GLIM_VERSION);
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
    //: the game's version, shown under its logo; %1 is its number
    c.Label1_1 = QCoreApplication::translate("Form1", "v%1").arg(version);
    //: stands before the score; at most 41 pixels wide
    c.Label4_0 = QCoreApplication::translate("Form1", "Score:");
    //: stands before what is still to catch (a number or a word); at most 57 pixels wide
    c.Label4_1 = QCoreApplication::translate("Form1", "Remains:");
    //: the line at the bottom of the window; %1 is the game's version number
    c.Label4_2 = QCoreApplication::translate(
                     "Form1", "Glim %1, a game for young learners.   Use arrow keys to move the ship.")
                     .arg(version);
    //: sign over the playfield while the game is paused; P is the key; at most 290 pixels wide
    c.pauseSign = QCoreApplication::translate("Form1", "Paused. Press P to go on.");
    //: small sign while the sound is off (M turns it on again); at most 89 pixels wide
    c.soundOffSign = QCoreApplication::translate("Form1", "Sound off");
    //: small sign while the goals are said aloud (V turns that off again); at most 97 pixels wide
    c.voiceOnSign = QCoreApplication::translate("Form1", "Voice on");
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

// The help's texts: short words a child reads, each line in its own place of the panel.
HelpCaptions helpCaptions() {
    HelpCaptions c;
    //: title of the help over the playfield
    c.title = QCoreApplication::translate("Help", "How to play");
    //: beside the pictures of the digits 1 to 5; at most two lines of 333 pixels
    c.rules[0] = QCoreApplication::translate("Help", "Each digit you catch takes its value off the number "
                                                     "still to reach. Catch too much and the game is lost.");
    //: beside the picture of the digit 0; at most two lines of 333 pixels
    c.rules[1] = QCoreApplication::translate("Help", "The 0 puts the whole number back.");
    //: beside the letter blocks A to E; at most two lines of 333 pixels
    c.rules[2] = QCoreApplication::translate(
        "Help", "Catch the letters of the word in their order. A letter out of order loses the game.");
    //: beside the picture of the gift box; at most two lines of 333 pixels
    c.rules[3] = QCoreApplication::translate("Help", "The gift puts the whole word back.");
    //: beside the pictures of the Moon and the flying saucer; at most two lines of 333 pixels
    c.rules[4] =
        QCoreApplication::translate("Help", "Touch the Moon or the flying saucer and the game is lost.");
    //: beside the pictures of the two balls that fall in letter levels; at most two lines of 333 pixels
    c.rules[5] =
        QCoreApplication::translate("Help", "With letters, the balls are just as bad: keep away from them.");
    //: heading of the list of keys and buttons
    c.keysTitle = QCoreApplication::translate("Help", "Keys and buttons");
    //: a key; at most 175 pixels wide
    c.keys[0] = QCoreApplication::translate("Help", "Left and right arrow");
    //: at most 283 pixels wide
    c.does[0] = QCoreApplication::translate("Help", "move the ship one column");
    //: the mouse's buttons; at most 175 pixels wide
    c.keys[1] = QCoreApplication::translate("Help", "Left and right mouse button");
    //: the blue-green surface around the sky counts, not the sky itself; at most 283 pixels wide
    c.does[1] = QCoreApplication::translate("Help", "the same, clicked outside the sky");
    //: keys; at most 175 pixels wide
    c.keys[2] = QCoreApplication::translate("Help", "Enter or Space");
    //: at most 283 pixels wide
    c.does[2] = QCoreApplication::translate("Help", "press the chosen button; go on after a pause");
    //: the letter key P and the key named Pause; at most 175 pixels wide
    c.keys[3] = QCoreApplication::translate("Help", "P or Pause");
    //: at most 283 pixels wide
    c.does[3] = QCoreApplication::translate("Help", "pause the game, and go on");
    //: the key; at most 175 pixels wide
    c.keys[4] = QCoreApplication::translate("Help", "Escape");
    //: at most 283 pixels wide
    c.does[4] = QCoreApplication::translate("Help", "pause the game");
    //: the letter key M; at most 175 pixels wide
    c.keys[5] = QCoreApplication::translate("Help", "M");
    //: at most 283 pixels wide
    c.does[5] = QCoreApplication::translate("Help", "sound off, and on again");
    //: the letter key V; at most 175 pixels wide
    c.keys[6] = QCoreApplication::translate("Help", "V");
    //: the goal and what remains are said aloud while this is on; at most 283 pixels wide
    c.does[6] = QCoreApplication::translate("Help", "say the goals aloud, and stop again");
    //: the key F1; at most 175 pixels wide
    c.keys[7] = QCoreApplication::translate("Help", "F1");
    //: at most 283 pixels wide
    c.does[7] = QCoreApplication::translate("Help", "this help; F1, Escape or Enter close it");
    //: the key; at most 175 pixels wide
    c.keys[8] = QCoreApplication::translate("Help", "Tab");
    //: at most 283 pixels wide
    c.does[8] = QCoreApplication::translate("Help", "go to the next button or list");
    //: a finger on a touchscreen, left or right of the ship; at most 175 pixels wide
    c.keys[9] = QCoreApplication::translate("Help", "Touch beside the ship");
    //: the ship steps one column towards the finger; at most 283 pixels wide
    c.does[9] = QCoreApplication::translate("Help", "move it one column that way");
    //: the two lists, by the titles of their frames, the sound key M and the voice key V; at most
    //: 175 pixels wide
    c.keys[10] = QCoreApplication::translate("Help", "Levels, Skill, M and V");
    //: what is chosen in the two lists and with M and V stays so when the game is started again;
    //: at most 283 pixels wide
    c.does[10] = QCoreApplication::translate("Help", "kept for next time");
    //: A, B, Start, Back and Select are the names printed on the pad's buttons; at most two
    //: lines of 463 pixels
    c.pad = QCoreApplication::translate(
        "Help", "Gamepad: the D-pad or the left stick moves the ship, A is Enter, B is Escape, Start pauses "
                "and goes on, Back or Select shows this help.");
    return c;
}

QString launcherCaption() {
    //: the game's name, on its taskbar button
    return QCoreApplication::translate("Form2", "Glim");
}

} // namespace texts
