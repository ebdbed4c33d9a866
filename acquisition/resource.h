/* Trandor's resources. */
#define IDD_ACQUISITION 1002

/* Controls */
#define IDC_QUIT 1001
/* Shares 1002 with IDD_ACQUISITION; dialog templates and controls are looked up separately. */
#define IDC_SWITCH_ON 1002
#define IDC_SWITCH_OFF 1003
#define IDC_VALUE0 1004
#define IDC_ACQUIRE 1005
#define IDC_VALUE1 1006
#define IDC_VALUE2 1007
#define IDC_VALUE3 1008
