// Gives the shared precompiled header of the core libraries a target to be built in.
