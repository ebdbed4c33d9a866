/* Compiled as C, the way a C program would use the redirected functions. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int crt_redirect_probe_show(char *buffer, const char *typed)
{
    return sprintf(buffer, "%lf", atof(typed));
}
