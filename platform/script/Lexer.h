#pragma once

#include "platform/script/CompileError.h"

#include <QString>

#include <vector>

// The first stage: source text to tokens. Keywords ignore letter case (a word's lower-case form is
// kept for comparisons); comments (', // and Rem) are dropped; a "_" at the end of a line joins it
// to the next one. Lines count from 0.
namespace Script {

enum class TokenType { End, Newline, Word, Integer, Double, String, Color, Punct };

struct Token {
    TokenType type = TokenType::End;
    QString text;  // the word as written, the string's contents, the punctuation
    QString lower; // a word in lower case
    qint32 integer = 0;
    double real = 0;
    int line = 0;

    bool is(const char *word) const { return type == TokenType::Word && lower == QLatin1String(word); }
    bool isPunct(const char *p) const { return type == TokenType::Punct && text == QLatin1String(p); }
};

// Tokens of the whole text, ending with Newline and End; throws CompileError on a bad character,
// string or number.
std::vector<Token> tokenize(const QString &source);

} // namespace Script
