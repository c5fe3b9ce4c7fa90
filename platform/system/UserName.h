#pragma once

#include <QString>

// The user's name from the environment: USER, else LOGNAME; empty when neither is set.
QString UserName();
