#pragma once

// The program entry's steps before the application object is made: the application's names, the
// launch hook, every global's launch value, the file types and the preference bindings. The
// benches that launch the application as the program does take the same steps.
void setUpProgram();
