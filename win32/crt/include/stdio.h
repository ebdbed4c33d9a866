/* The C library's stdio.h, with sprintf redirected to the version that formats as the
 * Windows C runtime does. This folder comes first on the programs' include path. */
#include_next <stdio.h>

#if defined(__cplusplus) && !defined(W32LAYER_CRT_STDIO_CXX)
#define W32LAYER_CRT_STDIO_CXX
/* <cstdio> undefines sprintf: it must be read before the redirection, never after. */
#include <cstdio>
#endif

#ifndef W32LAYER_CRT_STDIO_H
#define W32LAYER_CRT_STDIO_H
#ifdef __cplusplus
extern "C" {
#endif
int w32_crt_sprintf(char *buffer, const char *format, ...);
#ifdef __cplusplus
}
/* So that std::sprintf, spelled after the redirection, still names a declared function. */
namespace std {
using ::w32_crt_sprintf;
}
#endif
#endif

/* Outside the guard, for every inclusion may follow one of <cstdio>, which undefines it;
 * the #undef also drops the C library's own macro of fortified builds. */
#undef sprintf
#define sprintf w32_crt_sprintf
