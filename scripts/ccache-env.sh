# Sourced by the build scripts: what the compiler cache needs to hit.
# Compiles of another checkout of the same sources hit the cache too, and
# compiles that use a precompiled header (nearly all) are cached only with
# this sloppiness; without it ccache answers "could not use precompiled header".
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
