// The two tables the save loop alternates: A is shorter than B, so a save of A written in place over
// B and killed before the cut leaves A followed by B's tail.
#pragma once

#include "highscores/NrzFormat.h"

namespace highscores::testing {

inline const TableLines kLoopTableA{"Ann",  " 500", "Bob",  " 400", "Cid",
                                    " 300", "Dan",  " 200", "Eve",  " 100"};
inline const TableLines kLoopTableB{"Alexandra Bergstrom", " 98765", "Benedikt Cerny",  " 8765",
                                    "Cecilia Dvorakova",   " 765",   "Dominik Emanuel", " 65",
                                    "Eleonora Fischer",    " 5"};

} // namespace highscores::testing
