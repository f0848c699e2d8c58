#pragma once

#include <string>

// What uchardet makes of text: the name of the code page it guesses, in
// upper case; empty when it has no answer. Declared here once and defined
// twice: images/CodePageGuess.cpp calls uchardet in the process (qb_media),
// modules/LoadedDiscs.cpp goes through the discs module (qb_media_lazy, what
// the program links), loaded the first time names that are not UTF-8 are
// read. A module that cannot be loaded gives no answer.
std::string guessedCodePage(const std::string& text);
