// The target that compiles the precompiled header every other target reuses.
