// Compiles the test programs' shared precompiled header once; the test
// programs reuse it.
