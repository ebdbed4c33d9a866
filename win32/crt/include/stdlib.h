/* The C library's stdlib.h, with atof redirected to the version that reads numbers as the
 * Windows C runtime does. This folder comes first on the programs' include path. */
#include_next <stdlib.h>

#if defined(__cplusplus) && !defined(W32LAYER_CRT_STDLIB_CXX)
#define W32LAYER_CRT_STDLIB_CXX
/* <cstdlib> undefines atof: it must be read before the redirection, never after. */
#include <cstdlib>
#endif

#ifndef W32LAYER_CRT_STDLIB_H
#define W32LAYER_CRT_STDLIB_H
#ifdef __cplusplus
extern "C" {
#endif
double w32_crt_atof(const char *text);
#ifdef __cplusplus
}
/* So that std::atof, spelled after the redirection, still names a declared function. */
namespace std {
using ::w32_crt_atof;
}
#endif
#endif

/* Outside the guard, for every inclusion may follow one of <cstdlib>, which undefines it. */
#define atof w32_crt_atof
