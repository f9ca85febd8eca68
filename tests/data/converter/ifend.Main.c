// #include "motion.h"
#include "mxlib.h"


int main()
{
// PGMTYPE = MAINPGM
	if (mxINIT_MAIN() != 0)
		return -1;
// IF I1 ON
	if (mxI(1) == ON)
//   IF I2 ON
  	if (mxI(2) == ON)
//     DH
    	mxDH();
	mxSTOP_MAIN();

	return 0;
}

