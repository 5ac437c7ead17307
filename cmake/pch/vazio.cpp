// The host of the precompiled headers shared by the whole tree: it compiles nothing of its own.
