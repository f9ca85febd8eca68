// #include "motion.h"
#include "mxlib.h"


int main()
{
// PGMTYPE = MAINPGM
	if (mxINIT_MAIN() != 0)
		return -1;
// S5: IF ON EDGE I5 G1 = 0
// S2: TMR1 I1 = ON, I2 = OFF
// S3: TMR2 G1 > 5 O2 OFF
// X3:
// X1: DH
// END
	mxSTOP_MAIN();

	return 0;
}

