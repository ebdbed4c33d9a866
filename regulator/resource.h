/* Velmor's resources. */
#define IDD_REGULATOR 1002

/* Controls */
#define IDC_QUIT 1001
/* The dialog layout test spells these numbers out: change both together. */
#define IDC_REGULATE 1005
#define IDC_SETPOINT 1006
#define IDC_TEMPERATURE 1007
