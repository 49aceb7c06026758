#pragma once
/// Gives the memory a large piece of work has freed back to the system: the
/// C library keeps freed memory for the process, so that a window closed
/// after a long print preview still held its hundreds of megabytes.
void ReturnFreedMemory();
