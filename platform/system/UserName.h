#pragma once

#include <QString>

// The user's name from the environment: USER, else LOGNAME; empty when neither is set.
QString UserName();

// The user's full name from the account's details (the first comma-separated field of its
// comment); UserName() when the account gives none.
QString UserFullName();

// The account's full name alone: empty when the account gives none, or gives its login name.
QString AccountFullName();
