#pragma once

#include <QString>

// One pair of the HTML character table: a character of the text and the HTML written for it.
struct HTMLSpecialCharClass {
    QString macChar;
    QString HTMLChar;
};
