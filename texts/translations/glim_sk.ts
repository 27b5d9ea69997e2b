<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sk_SK" sourcelanguage="en">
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
        <translation>Pokračovať</translation>
    </message>
    <message>
        <source>New Game</source>
        <extracomment>button; at most 113 pixels wide</extracomment>
        <translation>Nová hra</translation>
    </message>
    <message>
        <source>Exit</source>
        <extracomment>button that ends the program; at most 113 pixels wide</extracomment>
        <translation>Koniec</translation>
    </message>
    <message>
        <source>Levels</source>
        <extracomment>title of the frame around the list of what the levels are made of</extracomment>
        <translation>Druh hry</translation>
    </message>
    <message>
        <source>Skill</source>
        <extracomment>title of the frame around the list of how many objects fall at once</extracomment>
        <translation>Obtiažnosť</translation>
    </message>
    <message>
        <source>Digits</source>
        <extracomment>levels of digits: catch digits for an exact sum</extracomment>
        <translation>Číslice</translation>
    </message>
    <message>
        <source>Letters</source>
        <extracomment>levels of letters: catch letters in the order of a word</extracomment>
        <translation>Písmená</translation>
    </message>
    <message>
        <source>Mixed</source>
        <extracomment>digits and letters take turns from level to level</extracomment>
        <translation>Striedavo</translation>
    </message>
    <message>
        <source>Easy</source>
        <extracomment>six objects of each kind fall at once</extracomment>
        <translation>Ľahká</translation>
    </message>
    <message>
        <source>Medium</source>
        <extracomment>eight objects of each kind fall at once</extracomment>
        <translation>Stredná</translation>
    </message>
    <message>
        <source>Hard</source>
        <extracomment>ten objects of each kind fall at once</extracomment>
        <translation>Ťažká</translation>
    </message>
    <message>
        <source>v%1</source>
        <extracomment>the game&apos;s version, shown under its logo; %1 is its number</extracomment>
        <translation>v%1</translation>
    </message>
    <message>
        <source>Score:</source>
        <extracomment>stands before the score; at most 41 pixels wide</extracomment>
        <translation>Body:</translation>
    </message>
    <message>
        <source>Remains:</source>
        <extracomment>stands before what is still to catch (a number or a word); at most 57 pixels wide</extracomment>
        <translation>Zostáva:</translation>
    </message>
    <message>
        <source>Glim %1, a game for young learners.   Use arrow keys to move the ship.</source>
        <extracomment>the line at the bottom of the window; %1 is the game&apos;s version number</extracomment>
        <translation>Glim %1, hra pre malých školákov.   Loď posúvaj šípkami.</translation>
    </message>
    <message>
        <source>Paused. Press P to go on.</source>
        <extracomment>sign over the playfield while the game is paused; P is the key; at most 290 pixels wide</extracomment>
        <translation>Pauza. Stlač P a hraj ďalej.</translation>
    </message>
    <message>
        <source>Sound off</source>
        <extracomment>small sign while the sound is off (M turns it on again); at most 89 pixels wide</extracomment>
        <translation>Bez zvuku</translation>
    </message>
    <message>
        <source>Voice on</source>
        <extracomment>small sign while the goals are said aloud (V turns that off again); at most 97 pixels wide</extracomment>
        <translation>S hlasom</translation>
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
        <translation>Ako hrať</translation>
    </message>
    <message>
        <source>Each digit you catch takes its value off the number still to reach. Catch too much and the game is lost.</source>
        <extracomment>beside the pictures of the digits 1 to 5; at most two lines of 333 pixels</extracomment>
        <translation>Každá chytená číslica odpočíta svoju hodnotu od čísla, ktoré zostáva. Keď chytíš viac, prehráš.</translation>
    </message>
    <message>
        <source>The 0 puts the whole number back.</source>
        <extracomment>beside the picture of the digit 0; at most two lines of 333 pixels</extracomment>
        <translation>Nula vráti celé číslo späť.</translation>
    </message>
    <message>
        <source>Catch the letters of the word in their order. A letter out of order loses the game.</source>
        <extracomment>beside the letter blocks A to E; at most two lines of 333 pixels</extracomment>
        <translation>Chytaj písmená slova po poradí. Keď chytíš písmeno mimo poradia, prehráš.</translation>
    </message>
    <message>
        <source>The gift puts the whole word back.</source>
        <extracomment>beside the picture of the gift box; at most two lines of 333 pixels</extracomment>
        <translation>Darček vráti celé slovo späť.</translation>
    </message>
    <message>
        <source>Touch the Moon or the flying saucer and the game is lost.</source>
        <extracomment>beside the pictures of the Moon and the flying saucer; at most two lines of 333 pixels</extracomment>
        <translation>Keď sa dotkneš Mesiaca alebo lietajúceho taniera, prehráš.</translation>
    </message>
    <message>
        <source>With letters, the balls are just as bad: keep away from them.</source>
        <extracomment>beside the pictures of the two balls that fall in letter levels; at most two lines of 333 pixels</extracomment>
        <translation>Pri písmenách robia to isté lopty: vyhýbaj sa im.</translation>
    </message>
    <message>
        <source>Keys and buttons</source>
        <extracomment>heading of the list of keys and buttons</extracomment>
        <translation>Klávesy a tlačidlá</translation>
    </message>
    <message>
        <source>Left and right arrow</source>
        <extracomment>a key; at most 175 pixels wide</extracomment>
        <translation>Šípka doľava a doprava</translation>
    </message>
    <message>
        <source>move the ship one column</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>posunie loď o jeden stĺpec</translation>
    </message>
    <message>
        <source>Left and right mouse button</source>
        <extracomment>the mouse&apos;s buttons; at most 175 pixels wide</extracomment>
        <translation>Ľavé a pravé tlačidlo myši</translation>
    </message>
    <message>
        <source>the same, clicked outside the sky</source>
        <extracomment>the blue-green surface around the sky counts, not the sky itself; at most 283 pixels wide</extracomment>
        <translation>to isté, kliknutím mimo oblohy</translation>
    </message>
    <message>
        <source>Enter or Space</source>
        <extracomment>keys; at most 175 pixels wide</extracomment>
        <translation>Enter alebo medzerník</translation>
    </message>
    <message>
        <source>press the chosen button; go on after a pause</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>stlačí vybrané tlačidlo; po pauze hrá ďalej</translation>
    </message>
    <message>
        <source>P or Pause</source>
        <extracomment>the letter key P and the key named Pause; at most 175 pixels wide</extracomment>
        <translation>P alebo Pause</translation>
    </message>
    <message>
        <source>pause the game, and go on</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>pauza a potom zase ďalej</translation>
    </message>
    <message>
        <source>Escape</source>
        <extracomment>the key; at most 175 pixels wide</extracomment>
        <translation>Esc</translation>
    </message>
    <message>
        <source>pause the game</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>pauza</translation>
    </message>
    <message>
        <source>M</source>
        <extracomment>the letter key M; at most 175 pixels wide</extracomment>
        <translation>M</translation>
    </message>
    <message>
        <source>sound off, and on again</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>vypne zvuk a znova ho zapne</translation>
    </message>
    <message>
        <source>F1</source>
        <extracomment>the key F1; at most 175 pixels wide</extracomment>
        <translation>F1</translation>
    </message>
    <message>
        <source>this help; F1, Escape or Enter close it</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>táto pomoc; zavrie ju F1, Esc alebo Enter</translation>
    </message>
    <message>
        <source>Tab</source>
        <extracomment>the key; at most 175 pixels wide</extracomment>
        <translation>Tab</translation>
    </message>
    <message>
        <source>go to the next button or list</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>prejde na ďalšie tlačidlo alebo zoznam</translation>
    </message>
    <message>
        <source>Gamepad: the D-pad or the left stick moves the ship, A is Enter, B is Escape, Start pauses and goes on, Back or Select shows this help.</source>
        <extracomment>A, B, Start, Back and Select are the names printed on the pad&apos;s buttons; at most two lines of 463 pixels</extracomment>
        <translation>Gamepad: smerový kríž alebo ľavá páčka posúva loď, A je Enter, B je Esc, Start dá pauzu a hrá ďalej, Back alebo Select ukáže túto pomoc.</translation>
    </message>
    <message>
        <source>Touch beside the ship</source>
        <extracomment>a finger on a touchscreen, left or right of the ship; at most 175 pixels wide</extracomment>
        <translation>Dotyk vedľa lode</translation>
    </message>
    <message>
        <source>move it one column that way</source>
        <extracomment>the ship steps one column towards the finger; at most 283 pixels wide</extracomment>
        <translation>posunie loď o stĺpec tým smerom</translation>
    </message>
    <message>
        <source>kept for next time</source>
        <extracomment>what is chosen in the two lists and with M and V stays so when the game is started again; at most 283 pixels wide</extracomment>
        <translation>zostanú nastavené aj nabudúce</translation>
    </message>
    <message>
        <source>V</source>
        <extracomment>the letter key V; at most 175 pixels wide</extracomment>
        <translation>V</translation>
    </message>
    <message>
        <source>say the goals aloud, and stop again</source>
        <extracomment>the goal and what remains are said aloud while this is on; at most 283 pixels wide</extracomment>
        <translation>hovorí ciele nahlas a znova prestane</translation>
    </message>
    <message>
        <source>Levels, Skill, M and V</source>
        <extracomment>the two lists, by the titles of their frames, the sound key M and the voice key V; at most 175 pixels wide</extracomment>
        <translation>Druh hry, obtiažnosť, M a V</translation>
    </message>
</context>
<context>
    <name>HighScorePanel</name>
    <message>
        <source>TOP OF FIVE</source>
        <extracomment>title of the table of the five best scores</extracomment>
        <translation>NAJLEPŠIA PÄŤKA</translation>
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
        <translation>Najlepšie výsledky sa nepodarilo uložiť.</translation>
    </message>
    <message>
        <source>The saved table cannot be read.</source>
        <extracomment>stands in the table when the file of the high scores is there but cannot be read; at most 385 pixels wide</extracomment>
        <translation>Uloženú tabuľku nemožno prečítať.</translation>
    </message>
</context>
<context>
    <name>HighScores</name>
    <message>
        <source>%1 could not be written</source>
        <extracomment>shown below &quot;The high scores could not be saved.&quot;; %1 is the file</extracomment>
        <translation>%1 sa nepodarilo zapísať</translation>
    </message>
    <message>
        <source>%1: no free file number</source>
        <extracomment>shown below &quot;The high scores could not be saved.&quot;; %1 is the file</extracomment>
        <translation>%1: nie je voľné číslo súboru</translation>
    </message>
    <message>
        <source>another game kept the table busy; it is not saved</source>
        <translation>tabuľku práve používa iná hra; neuloží sa</translation>
    </message>
    <message>
        <source>%1; a table that cannot be read is not written over</source>
        <translation>%1; tabuľka, ktorú nemožno prečítať, sa neprepíše</translation>
    </message>
    <message>
        <source>a link that another user made; the table is not saved through it</source>
        <translation>odkaz vytvoril iný používateľ; tabuľka sa cezeň neuloží</translation>
    </message>
    <message>
        <source>a link to %1, a file of another user; the table is not saved through it</source>
        <translation>odkaz na %1, súbor iného používateľa; tabuľka sa cezeň neuloží</translation>
    </message>
</context>
<context>
    <name>Speech</name>
    <message>
        <source>Collect %1.</source>
        <extracomment>said aloud at the start of a digits level; %1 is the number the digits caught must add up to, written in digits (the speech synthesizer says it as a number)</extracomment>
        <translation>Nazbieraj %1.</translation>
    </message>
    <message>
        <source>Catch %1.</source>
        <extracomment>said aloud at the start of a letters level; %1 is the word&apos;s letters one by one, each said by its name (A, B, C, D, E)</extracomment>
        <translation>Chytaj %1.</translation>
    </message>
    <message>
        <source>%1 more.</source>
        <extracomment>said aloud after a digit was caught; %1 is the number still missing, in digits</extracomment>
        <translation>Ešte %1.</translation>
    </message>
    <message>
        <source>Now %1.</source>
        <extracomment>said aloud after a letter was caught; %1 is the next letter to catch, said by its name</extracomment>
        <translation>Teraz %1.</translation>
    </message>
    <message>
        <source>Well done!</source>
        <extracomment>said aloud after a finished level, once its sound has ended; a young child hears it</extracomment>
        <translation>Výborne!</translation>
    </message>
</context>
</TS>
