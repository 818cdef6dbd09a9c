// The object that carries the test programs' precompiled headers (the list
// is in cmake/TovaModules.cmake); it has no code of its own.
