// The owner of a precompiled header needs one source of its own; it has nothing else.
