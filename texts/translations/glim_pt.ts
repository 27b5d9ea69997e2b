<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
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
        <translation>Continuar</translation>
    </message>
    <message>
        <source>New Game</source>
        <extracomment>button; at most 113 pixels wide</extracomment>
        <translation>Novo jogo</translation>
    </message>
    <message>
        <source>Exit</source>
        <extracomment>button that ends the program; at most 113 pixels wide</extracomment>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Levels</source>
        <extracomment>title of the frame around the list of what the levels are made of</extracomment>
        <translation>Tipo de jogo</translation>
    </message>
    <message>
        <source>Skill</source>
        <extracomment>title of the frame around the list of how many objects fall at once</extracomment>
        <translation>Dificuldade</translation>
    </message>
    <message>
        <source>Digits</source>
        <extracomment>levels of digits: catch digits for an exact sum</extracomment>
        <translation>Algarismos</translation>
    </message>
    <message>
        <source>Letters</source>
        <extracomment>levels of letters: catch letters in the order of a word</extracomment>
        <translation>Letras</translation>
    </message>
    <message>
        <source>Mixed</source>
        <extracomment>digits and letters take turns from level to level</extracomment>
        <translation>Misto</translation>
    </message>
    <message>
        <source>Easy</source>
        <extracomment>six objects of each kind fall at once</extracomment>
        <translation>Fácil</translation>
    </message>
    <message>
        <source>Medium</source>
        <extracomment>eight objects of each kind fall at once</extracomment>
        <translation>Média</translation>
    </message>
    <message>
        <source>Hard</source>
        <extracomment>ten objects of each kind fall at once</extracomment>
        <translation>Difícil</translation>
    </message>
    <message>
        <source>v%1</source>
        <extracomment>the game&apos;s version, shown under its logo; %1 is its number</extracomment>
        <translation>v%1</translation>
    </message>
    <message>
        <source>Score:</source>
        <extracomment>stands before the score; at most 41 pixels wide</extracomment>
        <translation>Pontos:</translation>
    </message>
    <message>
        <source>Remains:</source>
        <extracomment>stands before what is still to catch (a number or a word); at most 57 pixels wide</extracomment>
        <translation>Falta:</translation>
    </message>
    <message>
        <source>Glim %1, a game for young learners.   Use arrow keys to move the ship.</source>
        <extracomment>the line at the bottom of the window; %1 is the game&apos;s version number</extracomment>
        <translation>Glim %1, um jogo para brincar e aprender.   Move a nave com as setas.</translation>
    </message>
    <message>
        <source>Paused. Press P to go on.</source>
        <extracomment>sign over the playfield while the game is paused; P is the key; at most 290 pixels wide</extracomment>
        <translation>Pausa. Carrega em P para continuar.</translation>
    </message>
    <message>
        <source>Sound off</source>
        <extracomment>small sign while the sound is off (M turns it on again); at most 89 pixels wide</extracomment>
        <translation>Sem som</translation>
    </message>
    <message>
        <source>Voice on</source>
        <extracomment>small sign while the goals are said aloud (V turns that off again); at most 97 pixels wide</extracomment>
        <translation>Com voz</translation>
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
        <translation>Como se joga</translation>
    </message>
    <message>
        <source>Each digit you catch takes its value off the number still to reach. Catch too much and the game is lost.</source>
        <extracomment>beside the pictures of the digits 1 to 5; at most two lines of 333 pixels</extracomment>
        <translation>Cada algarismo que apanhas tira o seu valor ao número que falta. Se apanhares demais, perdes o jogo.</translation>
    </message>
    <message>
        <source>The 0 puts the whole number back.</source>
        <extracomment>beside the picture of the digit 0; at most two lines of 333 pixels</extracomment>
        <translation>O 0 repõe o número todo.</translation>
    </message>
    <message>
        <source>Catch the letters of the word in their order. A letter out of order loses the game.</source>
        <extracomment>beside the letter blocks A to E; at most two lines of 333 pixels</extracomment>
        <translation>Apanha as letras da palavra pela ordem. Uma letra fora de ordem faz-te perder o jogo.</translation>
    </message>
    <message>
        <source>The gift puts the whole word back.</source>
        <extracomment>beside the picture of the gift box; at most two lines of 333 pixels</extracomment>
        <translation>A prenda repõe a palavra toda.</translation>
    </message>
    <message>
        <source>Touch the Moon or the flying saucer and the game is lost.</source>
        <extracomment>beside the pictures of the Moon and the flying saucer; at most two lines of 333 pixels</extracomment>
        <translation>Se tocares na Lua ou no disco voador, perdes o jogo.</translation>
    </message>
    <message>
        <source>With letters, the balls are just as bad: keep away from them.</source>
        <extracomment>beside the pictures of the two balls that fall in letter levels; at most two lines of 333 pixels</extracomment>
        <translation>Nas letras, as bolas também são perigosas: foge delas.</translation>
    </message>
    <message>
        <source>Keys and buttons</source>
        <extracomment>heading of the list of keys and buttons</extracomment>
        <translation>Teclas e botões</translation>
    </message>
    <message>
        <source>Left and right arrow</source>
        <extracomment>a key; at most 175 pixels wide</extracomment>
        <translation>Setas esquerda e direita</translation>
    </message>
    <message>
        <source>move the ship one column</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>move a nave uma coluna</translation>
    </message>
    <message>
        <source>Left and right mouse button</source>
        <extracomment>the mouse&apos;s buttons; at most 175 pixels wide</extracomment>
        <translation>Clique esquerdo e direito</translation>
    </message>
    <message>
        <source>the same, clicked outside the sky</source>
        <extracomment>the blue-green surface around the sky counts, not the sky itself; at most 283 pixels wide</extracomment>
        <translation>o mesmo, com um clique fora do céu</translation>
    </message>
    <message>
        <source>Enter or Space</source>
        <extracomment>keys; at most 175 pixels wide</extracomment>
        <translation>Enter ou Espaço</translation>
    </message>
    <message>
        <source>press the chosen button; go on after a pause</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>carrega no botão escolhido; continua após a pausa</translation>
    </message>
    <message>
        <source>P or Pause</source>
        <extracomment>the letter key P and the key named Pause; at most 175 pixels wide</extracomment>
        <translation>P ou Pause</translation>
    </message>
    <message>
        <source>pause the game, and go on</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>faz pausa e continua</translation>
    </message>
    <message>
        <source>Escape</source>
        <extracomment>the key; at most 175 pixels wide</extracomment>
        <translation>Esc</translation>
    </message>
    <message>
        <source>pause the game</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>faz pausa</translation>
    </message>
    <message>
        <source>M</source>
        <extracomment>the letter key M; at most 175 pixels wide</extracomment>
        <translation>M</translation>
    </message>
    <message>
        <source>sound off, and on again</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>desliga o som e volta a ligá-lo</translation>
    </message>
    <message>
        <source>F1</source>
        <extracomment>the key F1; at most 175 pixels wide</extracomment>
        <translation>F1</translation>
    </message>
    <message>
        <source>this help; F1, Escape or Enter close it</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>esta ajuda; F1, Esc ou Enter fecha-a</translation>
    </message>
    <message>
        <source>Tab</source>
        <extracomment>the key; at most 175 pixels wide</extracomment>
        <translation>Tab</translation>
    </message>
    <message>
        <source>go to the next button or list</source>
        <extracomment>at most 283 pixels wide</extracomment>
        <translation>passa ao botão ou à lista seguinte</translation>
    </message>
    <message>
        <source>Gamepad: the D-pad or the left stick moves the ship, A is Enter, B is Escape, Start pauses and goes on, Back or Select shows this help.</source>
        <extracomment>A, B, Start, Back and Select are the names printed on the pad&apos;s buttons; at most two lines of 463 pixels</extracomment>
        <translation>Comando: a cruz direcional ou o joystick esquerdo move a nave, A é Enter, B é Esc, Start faz pausa e continua, Back ou Select mostra esta ajuda.</translation>
    </message>
    <message>
        <source>Touch beside the ship</source>
        <extracomment>a finger on a touchscreen, left or right of the ship; at most 175 pixels wide</extracomment>
        <translation>Tocar ao lado da nave</translation>
    </message>
    <message>
        <source>move it one column that way</source>
        <extracomment>the ship steps one column towards the finger; at most 283 pixels wide</extracomment>
        <translation>move a nave uma coluna para esse lado</translation>
    </message>
    <message>
        <source>kept for next time</source>
        <extracomment>what is chosen in the two lists and with M and V stays so when the game is started again; at most 283 pixels wide</extracomment>
        <translation>ficam guardados para a próxima vez</translation>
    </message>
    <message>
        <source>V</source>
        <extracomment>the letter key V; at most 175 pixels wide</extracomment>
        <translation>V</translation>
    </message>
    <message>
        <source>say the goals aloud, and stop again</source>
        <extracomment>the goal and what remains are said aloud while this is on; at most 283 pixels wide</extracomment>
        <translation>diz os objetivos em voz alta e volta a calar-se</translation>
    </message>
    <message>
        <source>Levels, Skill, M and V</source>
        <extracomment>the two lists, by the titles of their frames, the sound key M and the voice key V; at most 175 pixels wide</extracomment>
        <translation>Tipo de jogo, dificuldade, M e V</translation>
    </message>
</context>
<context>
    <name>HighScorePanel</name>
    <message>
        <source>TOP OF FIVE</source>
        <extracomment>title of the table of the five best scores</extracomment>
        <translation>OS 5 MELHORES</translation>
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
        <translation>Não foi possível guardar as melhores pontuações.</translation>
    </message>
    <message>
        <source>The saved table cannot be read.</source>
        <extracomment>stands in the table when the file of the high scores is there but cannot be read; at most 385 pixels wide</extracomment>
        <translation>Não é possível ler a tabela guardada.</translation>
    </message>
</context>
<context>
    <name>HighScores</name>
    <message>
        <source>%1 could not be written</source>
        <extracomment>shown below &quot;The high scores could not be saved.&quot;; %1 is the file</extracomment>
        <translation>não foi possível escrever %1</translation>
    </message>
    <message>
        <source>%1: no free file number</source>
        <extracomment>shown below &quot;The high scores could not be saved.&quot;; %1 is the file</extracomment>
        <translation>%1: nenhum número de ficheiro livre</translation>
    </message>
    <message>
        <source>another game kept the table busy; it is not saved</source>
        <translation>outro jogo estava a usar a tabela; não foi guardada</translation>
    </message>
    <message>
        <source>%1; a table that cannot be read is not written over</source>
        <translation>%1; uma tabela que não pode ser lida não é substituída</translation>
    </message>
    <message>
        <source>a link that another user made; the table is not saved through it</source>
        <translation>uma ligação criada por outro utilizador; a tabela não é guardada através dela</translation>
    </message>
    <message>
        <source>a link to %1, a file of another user; the table is not saved through it</source>
        <translation>uma ligação para %1, um ficheiro de outro utilizador; a tabela não é guardada através dela</translation>
    </message>
</context>
<context>
    <name>Speech</name>
    <message>
        <source>Collect %1.</source>
        <extracomment>said aloud at the start of a digits level; %1 is the number the digits caught must add up to, written in digits (the speech synthesizer says it as a number)</extracomment>
        <translation>Junta %1.</translation>
    </message>
    <message>
        <source>Catch %1.</source>
        <extracomment>said aloud at the start of a letters level; %1 is the word&apos;s letters one by one, each said by its name (A, B, C, D, E)</extracomment>
        <translation>Apanha %1.</translation>
    </message>
    <message>
        <source>%1 more.</source>
        <extracomment>said aloud after a digit was caught; %1 is the number still missing, in digits</extracomment>
        <translation>Mais %1.</translation>
    </message>
    <message>
        <source>Now %1.</source>
        <extracomment>said aloud after a letter was caught; %1 is the next letter to catch, said by its name</extracomment>
        <translation>Agora, %1.</translation>
    </message>
    <message>
        <source>Well done!</source>
        <extracomment>said aloud after a finished level, once its sound has ended; a young child hears it</extracomment>
        <translation>Muito bem!</translation>
    </message>
</context>
</TS>
