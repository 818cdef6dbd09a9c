// The options every sanitized program of the project starts with; options
// given at run time (ASAN_OPTIONS, LSAN_OPTIONS) still override them.
//
// intercept_tls_get_addr=0: for a library opened at run time the loader makes
// each thread's block of the library's thread-local variables on first use,
// and the address sanitizer records where the block lies so that the leak
// check scans it. It takes a block that starts 16 bytes into a page to carry
// a header of an older loader, {size, start}, just before it. Today's loader
// takes the block from malloc, so those 16 bytes are the allocator's own
// header: the "start" read is the allocating thread's number and the
// allocation's stack number, and the leak check at exit then scans from
// there. Its tracer dies of the fault ("Tracer caught signal 11: addr=0x540")
// and the program aborts after an otherwise clean run, whenever one such
// block happened to land 16 bytes into a page: now and then, more often the
// more threads touch such a library. Without the interception the blocks are
// still scanned: the loader allocated them, and the leak check holds what the
// loader allocates reachable and looks inside it.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// The leak check passes over what the system's own libraries keep until the
// process ends (cmake/lsan.supp), wherever a sanitized program runs: the
// game played in a window by hand as much as under the tests. LSAN_OPTIONS
// given at run time still override it.
extern "C" const char* __lsan_default_options() { return "suppressions=" TOVA_LSAN_SUPPRESSIONS; }
