<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi_FI" sourcelanguage="en">
<context>
    <name>Form1</name>
    <message>
        <source>Glim</source>
        <extracomment>the game&apos;s name</extracomment>
        <translation>Glim</translation>
    </message>
    <message>
        <source>Continue</source>
        <extracomment>button that starts the next level; at most 113 pixels wide</extracomment>
        <translation>Jatka</translation>
    </message>
    <message>
        <source>New Game</source>
        <extracomment>button; at most 113 pixels wide</extracomment>
        <translation>Uusi peli</translation>
    </message>
    <message>
        <source>Exit</source>
        <extracomment>button that ends the program; at most 113 pixels wide</extracomment>
        <translation>Lopeta</translation>
    </message>
    <message>
        <source>Levels</source>
        <extracomment>title of the frame around the list of what the levels are made of</extracomment>
        <translation>Pelityyppi</translation>
    </message>
    <message>
        <source>Skill</source>
        <extracomment>title of the frame around the list of how many objects fall at once</extracomment>
        <translation>Vaikeus</translation>
    </message>
    <message>
        <source>Digits</source>
        <extracomment>levels of digits: catch digits for an exact sum</extracomment>
        <translation>Numerot</translation>
    </message>
    <message>
        <source>Letters</source>
        <extracomment>levels of letters: catch letters in the order of a word</extracomment>
        <translation>Kirjaimet</translation>
    </message>
    <message>
        <source>Mixed</source>
        <extracomment>digits and letters take turns from level to level</extracomment>
        <translation>Sekaisin</translation>
    </message>
    <message>
        <source>Easy</source>
        <extracomment>six objects of each kind fall at once</extracomment>
        <translation>Helppo</translation>
    </message>
    <message>
        <source>Medium</source>
        <extracomment>eight objects of each kind fall at once</extracomment>
        <translation>Keskitaso</translation>
    </message>
    <message>
        <source>Hard</source>
        <extracomment>ten objects of each kind fall at once</extracomment>
        <translation>Vaikea</translation>
    </message>
    <message>
        <source>v%1</source>
        <extracomment>the game&apos;s version, shown under its logo; %1 is its number</extracomment>
        <translation>v%1</translation>
    </message>
    <message>
        <source>Score:</source>
        <extracomment>stands before the score; at most 41 pixels wide</extracomment>
        <translation>Pisteet:</translation>
    </message>
    <message>
        <source>Remains:</source>
        <extracomment>stands before what is still to catch (a number or a word); at most 57 pixels wide</extracomment>
        <translation>Jäljellä:</translation>
    </message>
    <message>
        <source>Glim %1, a game for young learners.   Use arrow keys to move the ship.</source>
        <extracomment>the line at the bottom of the window; %1 is the game&apos;s version number</extracomment>
        <translation>Glim %1, oppimispeli lapsille.   Ohjaa alusta nuolinäppäimillä.</translation>
    </message>
    <message>
        <source>Paused. Press P to go on.</source>
        <extracomment>sign over the playfield while the game is paused; P is the key; at most 290 pixels wide</extracomment>
        <translation>Tauko. Jatka painamalla P.</translation>
    </message>
    <message>
        <source>Sound off</source>
        <extracomment>small sign while the sound is off (M turns it on again); at most 89 pixels wide</extracomment>
        <translation>Ääni pois</translation>
    </message>
    <message>
        <source>Voice on</source>
        <extracomment>small sign while the goals are said aloud (V turns that off again); at most 97 pixels wide</extracomment>
        <translation>Puhe päällä</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Glim</source>
        <extracomment>the game&apos;s name, on its taskbar button</extracomment>
        <translation>Glim</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>How to play</source>
        <extracomment>title of the help over the playfield</extracomment>
        <translation>Näin pelaat</translation>
    </message>
    <message>
        <source>Each digit you catch takes its value off the number still to reach. Catch too much and the game is lost.</source>
        <extracomment>beside the pictures of the digits 1 to 5; at most two lines of 333 pixels</extracomment>
        <translation>Jokainen kiinni saamasi numero vähennetään luvusta, joka vielä puuttuu. Jos saat liikaa, häviät pelin.</translation>
    </message>
    <message>
        <source>The 0 puts the whole number back.</source>
        <extracomment>beside the picture of the digit 0; at most two lines of 333 pixels</extracomment>
        <translation>Nolla palauttaa koko luvun.</translation>
    </message>
    <message>
        <source>Catch the letters of the word in their order. A letter out of order loses the game.</source>
        <extracomment>beside the letter blocks A to E; at most two lines of 333 pixels</extracomment>
        <translation>Ota sanan kirjaimet kiinni järjestyksessä. Jos otat kirjaimen väärässä järjestyksessä, häviät pelin.</translation>
    </message>
    <message>
        <source>The gift puts the whole word back.</source>
        <extracomment>beside the picture of the gift box; at most two lines of 333 pixels</extracomment>
        <translation>Lahja palauttaa koko sanan.</translation>
    </message>
    <message>
        <source>Touch the Moon or the flying saucer and the game is lost.</source>
        <extracomment>beside the pictures of the Moon and the flying saucer; at most two lines of 333 pixels</extracomment>
        <translation>Jos kosketat kuuta tai lentävää lautasta, häviät pelin.</translation>
    </message>
    <message>
        <source>With letters, the balls are just as bad: keep away from them.</source>
        <extracomment>beside the pictures of the two balls that fall in letter levels; at most two lines of 333 pixels</extracomment>
        <translation>Kirjaimilla pelatessa pallot ovat yhtä vaarallisia: väistä niitä.</translation>
    </message>
    <message>
        <source>Keys and buttons</source>
        <extracomment>heading of the list of keys and buttons</extracomment>
        <translation>Näppäimet ja painikkeet</translation>
    </message>
    <message>
        <source>Left and right arrow</source>
        <extracomment>a key; at most 175 pixels wide</extracomment>
        <translation>Vasen ja oikea nuoli</translation>
    </message>
    <message>
        <source>move the ship one column</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>siirtää alusta yhden sarakkeen</translation>
    </message>
    <message>
        <source>Left and right mouse button</source>
        <extracomment>the mouse&apos;s buttons; at most 175 pixels wide</extracomment>
        <translation>Hiiren vasen ja oikea painike</translation>
    </message>
    <message>
        <source>the same, clicked outside the sky</source>
        <extracomment>the blue-green surface around the sky counts, not the sky itself; at most 283 pixels wide</extracomment>
        <translation>sama, kun napsautat taivaan ulkopuolelle</translation>
    </message>
    <message>
        <source>Enter or Space</source>
        <extracomment>keys; at most 175 pixels wide</extracomment>
        <translation>Enter tai välilyönti</translation>
    </message>
    <message>
        <source>press the chosen button; go on after a pause</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>painaa valittua painiketta; jatkaa tauon jälkeen</translation>
    </message>
    <message>
        <source>P or Pause</source>
        <extracomment>the letter key P and the key named Pause; at most 175 pixels wide</extracomment>
        <translation>P tai Pause</translation>
    </message>
    <message>
        <source>pause the game, and go on</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>pitää tauon ja jatkaa</translation>
    </message>
    <message>
        <source>Escape</source>
        <extracomment>the key; at most 175 pixels wide</extracomment>
        <translation>Esc</translation>
    </message>
    <message>
        <source>pause the game</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>pitää tauon</translation>
    </message>
    <message>
        <source>M</source>
        <extracomment>the letter key M; at most 175 pixels wide</extracomment>
        <translation>M</translation>
    </message>
    <message>
        <source>sound off, and on again</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>ääni pois ja taas päälle</translation>
    </message>
    <message>
        <source>F1</source>
        <extracomment>the key F1; at most 175 pixels wide</extracomment>
        <translation>F1</translation>
    </message>
    <message>
        <source>this help; F1, Escape or Enter close it</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>tämä ohje; F1, Esc tai Enter sulkee sen</translation>
    </message>
    <message>
        <source>Tab</source>
        <extracomment>the key; at most 175 pixels wide</extracomment>
        <translation>Tab</translation>
    </message>
    <message>
        <source>go to the next button or list</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>siirtyy seuraavaan painikkeeseen tai luetteloon</translation>
    </message>
    <message>
        <source>Gamepad: the D-pad or the left stick moves the ship, A is Enter, B is Escape, Start pauses and goes on, Back or Select shows this help.</source>
        <extracomment>A, B, Start, Back and Select are the names printed on the pad&apos;s buttons; at most two lines of 463 pixels</extracomment>
        <translation>Peliohjain: ristiohjain tai vasen tikku liikuttaa alusta, A on Enter, B on Esc, Start pitää tauon ja jatkaa, Back tai Select näyttää tämän ohjeen.</translation>
    </message>
    <message>
        <source>Touch beside the ship</source>
        <extracomment>a finger on a touchscreen, left or right of the ship; at most 175 pixels wide</extracomment>
        <translation>Kosketus aluksen vieressä</translation>
    </message>
    <message>
        <source>move it one column that way</source>
        <extracomment>the ship steps one column towards the finger; at most 283 pixels wide</extracomment>
        <translation>siirtää alusta yhden sarakkeen sinne päin</translation>
    </message>
    <message>
        <source>kept for next time</source>
        <extracomment>what is chosen in the two lists and with M and V stays so when the game is started again; at most 283 pixels wide</extracomment>
        <translation>muistetaan ensi kerralla</translation>
    </message>
    <message>
        <source>V</source>
        <extracomment>the letter key V; at most 175 pixels wide</extracomment>
        <translation>V</translation>
    </message>
    <message>
        <source>say the goals aloud, and stop again</source>
        <extracomment>the goal and what remains are said aloud while this is on; at most 283 pixels wide</extracomment>
        <translation>tavoitteet ääneen ja taas hiljaa</translation>
    </message>
    <message>
        <source>Levels, Skill, M and V</source>
        <extracomment>the two lists, by the titles of their frames, the sound key M and the voice key V; at most 175 pixels wide</extracomment>
        <translation>Pelityyppi, vaikeus, M ja V</translation>
    </message>
</context>
<context>
    <name>HighScorePanel</name>
    <message>
        <source>TOP OF FIVE</source>
        <extracomment>title of the table of the five best scores</extracomment>
        <translation>VIISI PARASTA</translation>
    </message>
    <message>
        <source>  %1.</source>
        <extracomment>a rank in the table, %1 is 1 to 5; the two blanks line it up</extracomment>
        <translation>  %1.</translation>
    </message>
    <message>
        <source>OK</source>
        <extracomment>button that saves the table with the name just typed</extracomment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Glim</source>
        <extracomment>title of the message that the table could not be saved</extracomment>
        <translation>Glim</translation>
    </message>
    <message>
        <source>The high scores could not be saved.</source>
        <extracomment>the reason, from the system, follows below this line</extracomment>
        <translation>Parhaita tuloksia ei voitu tallentaa.</translation>
    </message>
    <message>
        <source>The saved table cannot be read.</source>
        <extracomment>stands in the table when the file of the high scores is there but cannot be read; at most 385 pixels wide</extracomment>
        <translation>Tallennettua taulukkoa ei voi lukea.</translation>
    </message>
</context>
<context>
    <name>HighScores</name>
    <message>
        <source>%1 could not be written</source>
        <extracomment>shown below &quot;The high scores could not be saved.&quot;; %1 is the file</extracomment>
        <translation>tiedostoon %1 ei voitu kirjoittaa</translation>
    </message>
    <message>
        <source>%1: no free file number</source>
        <extracomment>shown below &quot;The high scores could not be saved.&quot;; %1 is the file</extracomment>
        <translation>%1: ei vapaata tiedostonumeroa</translation>
    </message>
    <message>
        <source>another game kept the table busy; it is not saved</source>
        <translation>toinen peli käytti taulukkoa; sitä ei tallennettu</translation>
    </message>
    <message>
        <source>%1; a table that cannot be read is not written over</source>
        <translation>%1; taulukkoa, jota ei voi lukea, ei kirjoiteta yli</translation>
    </message>
    <message>
        <source>a link that another user made; the table is not saved through it</source>
        <translation>toisen käyttäjän tekemä linkki; taulukkoa ei tallenneta sen kautta</translation>
    </message>
    <message>
        <source>a link to %1, a file of another user; the table is not saved through it</source>
        <translation>linkki tiedostoon %1, joka on toisen käyttäjän; taulukkoa ei tallenneta sen kautta</translation>
    </message>
</context>
<context>
    <name>Speech</name>
    <message>
        <source>Collect %1.</source>
        <extracomment>said aloud at the start of a digits level; %1 is the number the digits caught must add up to, written in digits (the speech synthesizer says it as a number)</extracomment>
        <translation>Kerää %1.</translation>
    </message>
    <message>
        <source>Catch %1.</source>
        <extracomment>said aloud at the start of a letters level; %1 is the word&apos;s letters one by one, each said by its name (A, B, C, D, E)</extracomment>
        <translation>Nappaa %1.</translation>
    </message>
    <message>
        <source>%1 more.</source>
        <extracomment>said aloud after a digit was caught; %1 is the number still missing, in digits</extracomment>
        <translation>Vielä %1.</translation>
    </message>
    <message>
        <source>Now %1.</source>
        <extracomment>said aloud after a letter was caught; %1 is the next letter to catch, said by its name</extracomment>
        <translation>Nyt %1.</translation>
    </message>
    <message>
        <source>Well done!</source>
        <extracomment>said aloud after a finished level, once its sound has ended; a young child hears it</extracomment>
        <translation>Hienoa!</translation>
    </message>
</context>
</TS>
