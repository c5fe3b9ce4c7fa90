// The resources themselves are compiled in by qt_add_resources; this file only gives the library
// an object of its own.
