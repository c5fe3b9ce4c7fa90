#pragma once

// fontconfig's answers to the questions the framework asks it each time it sets a font up, kept
// for the next time the same question comes: FcConfigSubstitute and FcFontMatch of the current
// configuration, defined by this program in fontconfig's place (FontconfigAnswers.cpp), so that
// the framework's libraries reach them.
//
// The framework sets up the fonts of every thread apart, and asks fontconfig the same two
// questions for each (the rules for the family at that pixel size, and the best face for them),
// under the lock that all its fonts share: with a print's threads each setting up a novel's
// styles, those questions held the lock for most of the time the threads waited for it.
//
// An answer kept is the one fontconfig gave, as it gave it: the same values with the same
// bindings. It is kept only where its question and answer hold values that can be compared
// whole (strings, numbers, truth values, matrices). Every answer is let go of once the current
// configuration, its fonts or its application fonts change; answers of another configuration
// than the current one are never kept.
namespace FontconfigAnswers {

struct Counts {
    long long asked = 0;    // questions this program's functions were asked
    long long answered = 0; // of those, answered from what was kept
};

// Since the program started.
Counts counts();

} // namespace FontconfigAnswers
