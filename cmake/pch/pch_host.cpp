// Compiled only to produce the precompiled header the libraries reuse.
