// The zeltcore shared library has no code of its own: the whole engine comes from the static
// library, linked in whole so that every exported class and function is there for embedding
// programs and extension libraries, whether the library itself calls it or not.
