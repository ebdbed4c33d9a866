/* Pelvik's resources. */
#define IDD_BYTE_TEST 101
#define IDI_PELVIK 102

/* Controls */
#define IDC_WRITE 1000
#define IDC_READ 1001
#define IDC_REPLY 1006
#define IDC_VALUE 1007
/* These two are group boxes, which the dialog procedure never handles. */
#define IDC_EMISSION 1008
#define IDC_RECEPTION 1009
